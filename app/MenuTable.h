#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One row of the menu bar's layout: an item sending a command (by id; its title and keys are the
// command's own), a submenu of that title (filled elsewhere), or a separator.
struct MenuRow {
    QString menu;
    QString command;
    QString submenu;

    bool isSeparator() const { return command.isEmpty() && submenu.isEmpty(); }
    bool isSubmenu() const { return !submenu.isEmpty(); }
};

namespace MenuTable {
// The top-level menus in menu-bar order.
const QStringList& menus();
// Every row of every fixed menu, menu by menu in menu-bar order. The "Syntax" menu has no rows:
// its items depend on the installed languages.
const QList<MenuRow>& rows();
} // namespace MenuTable
