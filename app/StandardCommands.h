#pragma once

class AppDelegate;
class CommandRegistry;
class QMenu;

// The commands that go to whatever holds the focus (editing, the key window's tabs and size) or
// to the application as a whole (About, hide, show, quit, bring to front).
namespace StandardCommands {
void add(CommandRegistry& commands, AppDelegate& app);
// Lists the open windows at the end of the Window menu, the key one checked; replaces the list
// made the last time the menu opened.
void listWindows(QMenu* menu, const CommandRegistry& commands);
} // namespace StandardCommands
