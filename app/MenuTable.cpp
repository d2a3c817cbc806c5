/*
 * Holds the fixed menu layout as static data: the ordered menu titles, and one flat list of rows
 * that each name the menu they belong to. Small builders make the kinds of row by leaving
 * different fields empty, and MenuRow's predicates read the kind back from that. Both lists are
 * built on the first call and returned by reference, so later calls share the same objects.
 */
#include "app/MenuTable.h"

namespace {
// The command must not be empty, or the row would read as a separator.
MenuRow item(const char* menu, const char* command) {
    return {QString::fromUtf8(menu), QString::fromUtf8(command), {}};
}

// The empty command and non-empty title are what make isSubmenu() true and isSeparator() false.
MenuRow submenu(const char* menu, const char* title) { return {QString::fromUtf8(menu), {}, QString::fromUtf8(title)}; }

// The menu is still filled in, as it alone says where the line belongs.
MenuRow separator(const char* menu) { return {QString::fromUtf8(menu), {}, {}}; }
} // namespace

// Each menu named in rows() is spelled here in the same way, and the two must change together.
const QStringList& MenuTable::menus() {
    static const QStringList titles{QStringLiteral("Kelpad"), QStringLiteral("File"),   QStringLiteral("Edit"),
                                    QStringLiteral("Search"), QStringLiteral("View"),   QStringLiteral("Syntax"),
                                    QStringLiteral("Window")};
    return titles;
}

// Rows carry no position, so list order is the only record of order within a menu: the separator
// after "Open Recent" is what divides it from "save".
const QList<MenuRow>& MenuTable::rows() {
    static const QList<MenuRow> table{
        item("Kelpad", "about"),
        // No Services submenu: Linux desktops have no services to list in it.
        separator("Kelpad"),
        item("Kelpad", "hide"),
        item("Kelpad", "hideOtherApplications"),
        item("Kelpad", "unhideAllApplications"),
        separator("Kelpad"),
        item("Kelpad", "terminate"),

        item("File", "new"),
        item("File", "newTab"),
        item("File", "newWindow"),
        item("File", "openFiles"),
        submenu("File", "Open Recent"),
        separator("File"),
        item("File", "save"),
        item("File", "saveAs"),
        separator("File"),
        item("File", "closeTab"),

        item("Edit", "undo"),
        item("Edit", "redo"),
        separator("Edit"),
        item("Edit", "cut"),
        item("Edit", "copy"),
        item("Edit", "paste"),
        item("Edit", "selectAll"),
        item("Edit", "selectLine"),
        separator("Edit"),
        item("Edit", "completeWord"),

        item("Search", "find"),
        item("Search", "next"),
        item("Search", "previous"),
        separator("Search"),
        item("Search", "goToLine"),
        item("Search", "goToSymbol"),

        item("View", "toggleDark"),
        item("View", "toggleWrap"),
        separator("View"),
        item("View", "zoomIn"),
        item("View", "zoomOut"),
        item("View", "resetZoom"),
        separator("View"),
        item("View", "chooseFont"),
        item("View", "resetEditorFont"),
        item("View", "toggleFullScreen"),
        separator("View"),
        item("View", "foldCurrent"),
        item("View", "foldAll"),
        item("View", "unfoldAll"),

        item("Window", "performMiniaturize"),
        item("Window", "performZoom"),
        separator("Window"),
        item("Window", "selectNextTab"),
        item("Window", "selectPreviousTab"),
        item("Window", "mergeAllWindows"),
        item("Window", "moveTabToNewWindow"),
        separator("Window"),
        item("Window", "arrangeInFront"),
    };
    return table;
}
