#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

// Where a menu command goes.
enum class MenuTarget {
    // The application object, whatever has the focus (most commands forward to the current document).
    app,
    // The focused text widget or the key window: editing and window commands.
    responder,
    // Application-wide commands: hide, show, quit, bring to front.
    platform,
};

// One row of the menu bar. A row with an empty title is a separator; a row with a title and no
// action is a submenu of the same title (filled elsewhere).
struct MenuRow {
    QString menu;
    QString title;
    QString action;
    QKeySequence key;
    MenuTarget target = MenuTarget::app;

    bool isSeparator() const { return title.isEmpty(); }
    bool isSubmenu() const { return !title.isEmpty() && action.isEmpty(); }
};

namespace MenuTable {
// The top-level menus in menu-bar order.
const QStringList& menus();
// Every row of every fixed menu, menu by menu in menu-bar order. The "Syntax" menu has no rows:
// its items depend on the installed languages.
const QList<MenuRow>& rows();
QList<MenuRow> rows(const QString& menu);
// Further keys an item answers to besides its own (Ctrl++ for Zoom In, the Backtab form of Ctrl+Shift+Tab).
QList<QKeySequence> alternateKeys(const QString& action);
QString targetName(MenuTarget target);
} // namespace MenuTable
