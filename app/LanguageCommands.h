#pragma once

#include <QMenu>
#include <QPointer>

class AppDelegate;
class CommandRegistry;

// The Syntax menu and its language commands: choose, detect again, import a definition, remove
// every imported one. The menu lists the catalogue and the imported languages, so it is made
// anew whenever those change.
class LanguageCommands {
public:
    LanguageCommands(AppDelegate& app, const CommandRegistry& commands);

    void add(CommandRegistry& commands);
    // The menu to fill now and after every import or removal; the menu bar owns it.
    void setMenu(QMenu* menu);
    QMenu* menu() const { return menu_; }

private:
    void rebuildMenu();
    void detectLanguage();
    void importLanguage();
    void removeCustomLanguages();

    AppDelegate& app_;
    const CommandRegistry& commands_;
    QPointer<QMenu> menu_;
};
