#pragma once

#include "app/MenuTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class CommandRegistry;
class QAction;
class QMenu;

// The menu bar, built once from the menu layout and the command records and shown by every frame
// (the same QMenus and QActions). Enabling and check marks are worked out each time a menu opens,
// from the records; menus whose items change (Open Recent, the Window menu's list of windows)
// are filled then too.
class MainMenu : public QObject {
    Q_OBJECT
public:
    // Fills the menu or submenu of that title each time it opens, before its items are validated.
    using Filler = std::function<void(QMenu*)>;

    // A row naming a command the registry lacks stops the program with the problems listed.
    MainMenu(const CommandRegistry& commands, QHash<QString, Filler> fillers,
             const QList<MenuRow>& rows = MenuTable::rows());
    ~MainMenu() override;

    // One line per row that names no command: the menu and the id.
    static QStringList problems(const QList<MenuRow>& rows, const CommandRegistry& commands);

    QList<QMenu*> menus() const;
    // The top-level menu with this title, or null.
    QMenu* menu(const QString& title) const;
    QMenu* openRecentMenu() const;

    // Brings every item of the menu (and its submenus) up to date, as opening it does.
    void validate(QMenu* menu);

private:
    void build(const QString& title, const QList<MenuRow>& rows);
    void opened(QMenu* menu);
    void enableAll(QMenu* menu);
    // Gives the items of the menu and of its submenus mnemonics, none shared within one menu.
    void markMnemonics(QMenu* menu);

    const CommandRegistry& commands_;
    QHash<QString, Filler> fillers_;
    std::vector<std::unique_ptr<QMenu>> menus_;
};
