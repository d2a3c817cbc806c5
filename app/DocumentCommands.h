#pragma once

class AppDelegate;
class CommandRegistry;
class QMenu;

// The commands of the File menu and those of the current document (saving, closing, selection,
// search, folding, zoom): each acts on the document in front and is disabled without one.
namespace DocumentCommands {
void add(CommandRegistry& commands, AppDelegate& app);
// Refills the Open Recent submenu from the recent-documents list as it opens.
void listRecent(QMenu* menu, const CommandRegistry& commands);
} // namespace DocumentCommands
