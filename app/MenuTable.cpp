#include "app/MenuTable.h"

namespace {
MenuRow row(const char* menu, const char* title, const char* action = "", const char* key = "",
            MenuTarget target = MenuTarget::app) {
    return {QString::fromUtf8(menu), QString::fromUtf8(title), QString::fromUtf8(action),
            QKeySequence(QString::fromUtf8(key), QKeySequence::PortableText), target};
}

MenuRow separator(const char* menu) { return row(menu, ""); }

constexpr MenuTarget responder = MenuTarget::responder;
constexpr MenuTarget platform = MenuTarget::platform;
} // namespace

const QStringList& MenuTable::menus() {
    static const QStringList titles{QStringLiteral("Kelpad"), QStringLiteral("File"),   QStringLiteral("Edit"),
                                    QStringLiteral("Search"), QStringLiteral("View"),   QStringLiteral("Syntax"),
                                    QStringLiteral("Window")};
    return titles;
}

// Keys follow Linux habits: Command becomes Ctrl, Option Alt; Control alone stays Ctrl where no
// Ctrl key of the table takes the same key; full screen is F11, as desktop applications have it.
const QList<MenuRow>& MenuTable::rows() {
    static const QList<MenuRow> table{
        row("Kelpad", "About Kelpad", "about"),
        // No Services submenu: Linux desktops have no services to list in it.
        separator("Kelpad"),
        row("Kelpad", "Hide Kelpad", "hide", "Ctrl+H", platform),
        row("Kelpad", "Hide Others", "hideOtherApplications", "Ctrl+Alt+H", platform),
        row("Kelpad", "Show All", "unhideAllApplications", "", platform),
        separator("Kelpad"),
        row("Kelpad", "Quit Kelpad", "terminate", "Ctrl+Q", platform),

        row("File", "New", "newTab", "Ctrl+N"),
        row("File", "New Tab", "newTab", "Ctrl+T"),
        row("File", "New Window", "newWindow", "Ctrl+Shift+N"),
        row("File", "Open…", "openFiles", "Ctrl+O"),
        row("File", "Open Recent"),
        separator("File"),
        row("File", "Save", "save", "Ctrl+S"),
        row("File", "Save As…", "saveAs", "Ctrl+Shift+S"),
        separator("File"),
        row("File", "Close Tab", "closeTab", "Ctrl+W"),

        row("Edit", "Undo", "undo", "Ctrl+Z", responder),
        row("Edit", "Redo", "redo", "Ctrl+Shift+Z", responder),
        separator("Edit"),
        row("Edit", "Cut", "cut", "Ctrl+X", responder),
        row("Edit", "Copy", "copy", "Ctrl+C", responder),
        row("Edit", "Paste", "paste", "Ctrl+V", responder),
        row("Edit", "Select All", "selectAll", "Ctrl+A", responder),
        row("Edit", "Select Line", "selectLine", "Ctrl+Shift+L"),
        separator("Edit"),
        row("Edit", "Complete Word", "completeWord", "Ctrl+Space"),

        row("Search", "Find / Replace…", "find", "Ctrl+F"),
        row("Search", "Find Next", "next", "Ctrl+G"),
        row("Search", "Find Previous", "previous", "Ctrl+Shift+G"),
        separator("Search"),
        row("Search", "Go to Line…", "goToLine", "Ctrl+L"),
        row("Search", "Go to Symbol…", "goToSymbol", "Ctrl+Shift+O"),

        row("View", "Dark Editor", "toggleDark"),
        row("View", "Word Wrap", "toggleWrap"),
        separator("View"),
        row("View", "Zoom In", "zoomIn", "Ctrl+="),
        row("View", "Zoom Out", "zoomOut", "Ctrl+-"),
        row("View", "Actual Size", "resetZoom", "Ctrl+0"),
        separator("View"),
        row("View", "Choose Editor Font…", "chooseFont", "Ctrl+Shift+T"),
        row("View", "Reset Editor Font", "resetEditorFont"),
        row("View", "Enter Full Screen", "toggleFullScreen", "F11", responder),
        separator("View"),
        row("View", "Fold Current Block", "foldCurrent", "Ctrl+Alt+["),
        row("View", "Fold All Blocks", "foldAll", "Ctrl+Alt+Shift+["),
        row("View", "Unfold All", "unfoldAll", "Ctrl+Alt+]"),

        row("Window", "Minimize", "performMiniaturize", "Ctrl+M", responder),
        row("Window", "Zoom", "performZoom", "", responder),
        separator("Window"),
        row("Window", "Show Next Tab", "selectNextTab", "Ctrl+Tab", responder),
        row("Window", "Show Previous Tab", "selectPreviousTab", "Ctrl+Shift+Tab", responder),
        row("Window", "Merge All Windows", "mergeAllWindows", "", responder),
        row("Window", "Move Tab to New Window", "moveTabToNewWindow", "", responder),
        separator("Window"),
        row("Window", "Bring All to Front", "arrangeInFront", "", platform),
    };
    return table;
}

QList<MenuRow> MenuTable::rows(const QString& menu) {
    QList<MenuRow> result;
    for (const MenuRow& row : rows())
        if (row.menu == menu)
            result.append(row);
    return result;
}

QList<QKeySequence> MenuTable::alternateKeys(const QString& action) {
    // Shift+Tab arrives as Backtab; Ctrl++ is what most Linux editors zoom in with.
    if (action == QLatin1String("selectPreviousTab"))
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)};
    if (action == QLatin1String("zoomIn"))
        return {QKeySequence(Qt::CTRL | Qt::Key_Plus)};
    if (action == QLatin1String("foldAll"))
        return {QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_BraceLeft)};
    return {};
}

QString MenuTable::targetName(MenuTarget target) {
    switch (target) {
    case MenuTarget::responder:
        return QStringLiteral("responder");
    case MenuTarget::platform:
        return QStringLiteral("platform");
    case MenuTarget::app:
        break;
    }
    return QStringLiteral("app");
}
