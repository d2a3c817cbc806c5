/*
 * Registers the file commands and those that act on the current document, and fills the recent
 * files menu. Two helpers build most records: always leaves the enabling function unset, while
 * ofCurrent looks up the current document both when the command runs and when its enabling is
 * asked. The records keep a reference to the app, so it has to outlive them. listRecent makes
 * items for openRecent and clearRecent, so add must have run on the same registry first.
 */
#include "app/DocumentCommands.h"

#include "app/AppDelegate.h"
#include "app/CommandRegistry.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/RecentDocuments.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {
// Sets neither an enabling function nor a check mark. Titles are read as UTF-8 because some end in
// an ellipsis; ids are plain ASCII.
Command always(const char* id, const char* title, QList<QKeySequence> keys, std::function<void(const QVariant&)> run) {
    return {.id = QString::fromLatin1(id), .title = QString::fromUtf8(title), .keys = std::move(keys), .run = std::move(run)};
}

// Keys follow Linux habits: Command becomes Ctrl, Option Alt.
Command ofCurrent(AppDelegate& app, const char* id, const char* title, QList<QKeySequence> keys,
                  std::function<void(EditorWindow&)> run) {
    // The document is looked up at each run, so one record serves whichever document is current
    // then. The run function tests for null itself and does not rely on the enabling having been
    // asked just before. It holds its own copy of the action, since the record outlives this call.
    return {.id = QString::fromLatin1(id),
            .title = QString::fromUtf8(title),
            .keys = std::move(keys),
            .run = [&app, run](const QVariant&) {
                if (EditorWindow* document = app.current())
                    run(*document);
            },
            .enabled = [&app](const QVariant&) { return app.current() != nullptr; }};
}

// An empty list of paths opens nothing; several paths are opened in the order the panel gives
// them.
void openFiles(AppDelegate& app) {
    Dialogs::OpenPanel panel;
    panel.multiple = true;
    for (const QString& path : Dialogs::shared().runOpenPanel(panel, WindowFrame::active()))
        app.open(path);
}

// Closing the page asks the document whether it may go, as the tab's close button does.
void closeTab(EditorWindow& document) {
    // A page that sits in no frame is left as it is.
    if (WindowFrame* frame = WindowFrame::of(document.page()))
        frame->closePage(document.page());
}

void completeWord(AppDelegate& app, EditorWindow& document) {
    document.unfold();
    // Leaving the preview moves the focus back to the editor, so the current document is looked up again.
    if (EditorWindow* current = app.current(); current && current->codeView())
        current->codeView()->complete();
}
} // namespace

void DocumentCommands::add(CommandRegistry& commands, AppDelegate& app) {
    // Both commands open a new tab, but they need separate ids because the registry refuses a
    // second record under the same one.
    commands.add(always("new", "New", Command::keysOf({"Ctrl+N"}), [&app](const QVariant&) { app.newTab(); }));
    commands.add(always("newTab", "New Tab", Command::keysOf({"Ctrl+T"}), [&app](const QVariant&) { app.newTab(); }));
    commands.add(always("newWindow", "New Window", Command::keysOf({"Ctrl+Shift+N"}),
                        [&app](const QVariant&) { app.newWindow(); }));
    commands.add(always("openFiles", "Open\u2026", Command::keysOf({"Ctrl+O"}), [&app](const QVariant&) { openFiles(app); }));
    // The record has no title of its own, so listRecent gives one to each item. An argument that
    // yields no string, or an empty one, opens nothing.
    commands.add(always("openRecent", "", {}, [&app](const QVariant& path) {
        if (std::optional<QString> chosen = stringArgument(path); chosen && !chosen->isEmpty())
            app.open(*chosen);
    }));
    commands.add(always("clearRecent", "Clear Menu", {}, [](const QVariant&) { RecentDocuments().clear(); }));

    // The flag tells the two apart: false for Save, true for Save As.
    commands.add(ofCurrent(app, "save", "Save", Command::keysOf({"Ctrl+S"}), [](EditorWindow& d) { d.save(false); }));
    commands.add(ofCurrent(app, "saveAs", "Save As\u2026", Command::keysOf({"Ctrl+Shift+S"}),
                           [](EditorWindow& d) { d.save(true); }));
    commands.add(ofCurrent(app, "closeTab", "Close Tab", Command::keysOf({"Ctrl+W"}), closeTab));
    commands.add(ofCurrent(app, "selectLine", "Select Line", Command::keysOf({"Ctrl+Shift+L"}),
                           [](EditorWindow& d) { d.selectLine(); }));
    commands.add(ofCurrent(app, "completeWord", "Complete Word", Command::keysOf({"Ctrl+Space"}),
                           [&app](EditorWindow& d) { completeWord(app, d); }));

    commands.add(ofCurrent(app, "find", "Find / Replace\u2026", Command::keysOf({"Ctrl+F"}),
                           [](EditorWindow& d) { d.showSearch(); }));
    commands.add(ofCurrent(app, "next", "Find Next", Command::keysOf({"Ctrl+G"}), [](EditorWindow& d) { d.findNext(); }));
    commands.add(ofCurrent(app, "previous", "Find Previous", Command::keysOf({"Ctrl+Shift+G"}),
                           [](EditorWindow& d) { d.findPrevious(); }));
    commands.add(ofCurrent(app, "goToLine", "Go to Line\u2026", Command::keysOf({"Ctrl+L"}),
                           [](EditorWindow& d) { d.goToLine(); }));
    commands.add(ofCurrent(app, "goToSymbol", "Go to Symbol\u2026", Command::keysOf({"Ctrl+Shift+O"}),
                           [](EditorWindow& d) { d.navigateSymbols(); }));

    // Zoom changes the current window only and stores nothing; Ctrl++ is what most Linux editors
    // zoom in with.
    commands.add(ofCurrent(app, "zoomIn", "Zoom In", Command::keysOf({"Ctrl+="}) << QKeySequence(Qt::CTRL | Qt::Key_Plus),
                           [](EditorWindow& d) { d.zoom(1); }));
    commands.add(ofCurrent(app, "zoomOut", "Zoom Out", Command::keysOf({"Ctrl+-"}), [](EditorWindow& d) { d.zoom(-1); }));
    // Zero asks for the actual size, where 1 and -1 ask for a step up or down.
    commands.add(ofCurrent(app, "resetZoom", "Actual Size", Command::keysOf({"Ctrl+0"}), [](EditorWindow& d) { d.zoom(0); }));

    commands.add(ofCurrent(app, "foldCurrent", "Fold Current Block", Command::keysOf({"Ctrl+Alt+["}),
                           [](EditorWindow& d) { d.fold(false); }));
    // With Shift held, many layouts report the bracket key as a brace, so the brace is bound as a
    // second key.
    commands.add(ofCurrent(app, "foldAll", "Fold All Blocks",
                           Command::keysOf({"Ctrl+Alt+Shift+["})
                               << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_BraceLeft),
                           [](EditorWindow& d) { d.fold(true); }));
    commands.add(ofCurrent(app, "unfoldAll", "Unfold All", Command::keysOf({"Ctrl+Alt+]"}), [](EditorWindow& d) { d.unfold(); }));
}

void DocumentCommands::listRecent(QMenu* menu, const CommandRegistry& commands) {
    // Emptied first, or each opening would append the whole list to that of the last one.
    menu->clear();
    const QStringList paths = RecentDocuments().paths();
    // The placeholder is a plain disabled entry without a command id; Clear Menu still follows it.
    if (paths.isEmpty())
        menu->addAction(QStringLiteral("No Recent Files"))->setEnabled(false);
    for (const QString& path : paths) {
        // "&" would mark a mnemonic in a menu title; file names need it literally.
        QString title = QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The full path travels as the item's data and reaches openRecent as its argument, while
        // the title shows the file name alone. Thus /a/notes.txt and /b/notes.txt both read
        // notes.txt, yet each opens its own file.
        commands.addItem(menu, QStringLiteral("openRecent"), path, title)->setToolTip(path);
    }
    menu->addSeparator();
    commands.addItem(menu, QStringLiteral("clearRecent"));
    // Menus show tool tips only when asked to; the full path tells same-named files apart.
    menu->setToolTipsVisible(true);
}
