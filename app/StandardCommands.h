#pragma once

#include <QString>

class AppDelegate;

// The commands that go to whatever holds the focus (editing, the key window's tabs and size) or to
// the application as a whole (hide, show, quit, bring to front), and whether each can act now.
namespace StandardCommands {
void perform(const QString& action, AppDelegate& app);
bool enabled(const QString& action, const AppDelegate& app);
// The title "Enter Full Screen" reads while the key window is in full screen.
bool keyWindowIsFullScreen();
} // namespace StandardCommands
