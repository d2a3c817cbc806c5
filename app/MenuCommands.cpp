/*
 * Connects menu items to the methods of the application delegate and implements those that act on
 * the current document. addMenuItem stores an action name and an optional value on the item; when
 * the item fires, perform looks the name up in a fixed table and calls the function found there,
 * which reads the value back if its command needs one. The methods for the current document ask
 * for it at each call and do nothing when there is none, so an item may fire with no document
 * open.
 */
#include "app/AppDelegate.h"

#include "app/MainMenu.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QHash>
#include <QMenu>

namespace {
using Command = void (*)(AppDelegate&, const QAction&);

// The represented object of an item when it is a string, else nothing.
std::optional<QString> representedString(const QAction& item) {
    // The stored type is tested, not whether it converts: a number 5 gives nothing here, though
    // toString would turn it into "5". An item without data gives nothing as well.
    if (item.data().typeId() != QMetaType::QString)
        return std::nullopt;
    return item.data().toString();
}

const QHash<QString, Command>& commands() {
    // Made on the first call and shared by all later ones. The functions capture nothing, which
    // lets them be stored as plain function pointers, so the delegate and the item are passed in
    // at each call. A key must equal the action name given to addMenuItem, letter case included.
    static const QHash<QString, Command> table{
        {QStringLiteral("about"), [](AppDelegate& app, const QAction&) { app.about(); }},
        {QStringLiteral("newTab"), [](AppDelegate& app, const QAction&) { app.newTab(); }},
        {QStringLiteral("newWindow"), [](AppDelegate& app, const QAction&) { app.newWindow(); }},
        {QStringLiteral("openFiles"), [](AppDelegate& app, const QAction&) { app.openFiles(); }},
        {QStringLiteral("openRecent"),
         [](AppDelegate& app, const QAction& item) {
             // Without a string in the item's data the command is dropped. An empty string still
             // counts as one and is passed on.
             if (std::optional<QString> path = representedString(item))
                 app.openRecent(*path);
         }},
        {QStringLiteral("clearRecent"), [](AppDelegate& app, const QAction&) { app.clearRecent(); }},
        {QStringLiteral("save"), [](AppDelegate& app, const QAction&) { app.save(); }},
        {QStringLiteral("saveAs"), [](AppDelegate& app, const QAction&) { app.saveAs(); }},
        {QStringLiteral("closeTab"), [](AppDelegate& app, const QAction&) { app.closeTab(); }},
        {QStringLiteral("selectLine"), [](AppDelegate& app, const QAction&) { app.selectLine(); }},
        {QStringLiteral("completeWord"), [](AppDelegate& app, const QAction&) { app.completeWord(); }},
        {QStringLiteral("find"), [](AppDelegate& app, const QAction&) { app.find(); }},
        {QStringLiteral("next"), [](AppDelegate& app, const QAction&) { app.next(); }},
        {QStringLiteral("previous"), [](AppDelegate& app, const QAction&) { app.previous(); }},
        {QStringLiteral("goToLine"), [](AppDelegate& app, const QAction&) { app.goToLine(); }},
        {QStringLiteral("goToSymbol"), [](AppDelegate& app, const QAction&) { app.goToSymbol(); }},
        {QStringLiteral("foldCurrent"), [](AppDelegate& app, const QAction&) { app.foldCurrent(); }},
        {QStringLiteral("foldAll"), [](AppDelegate& app, const QAction&) { app.foldAll(); }},
        {QStringLiteral("unfoldAll"), [](AppDelegate& app, const QAction&) { app.unfoldAll(); }},
        {QStringLiteral("toggleDark"), [](AppDelegate& app, const QAction&) { app.toggleDark(); }},
        {QStringLiteral("toggleWrap"), [](AppDelegate& app, const QAction&) { app.toggleWrap(); }},
        {QStringLiteral("zoomIn"), [](AppDelegate& app, const QAction&) { app.zoomIn(); }},
        {QStringLiteral("zoomOut"), [](AppDelegate& app, const QAction&) { app.zoomOut(); }},
        {QStringLiteral("resetZoom"), [](AppDelegate& app, const QAction&) { app.resetZoom(); }},
        {QStringLiteral("chooseFont"), [](AppDelegate& app, const QAction&) { app.chooseFont(); }},
        {QStringLiteral("resetEditorFont"), [](AppDelegate& app, const QAction&) { app.resetEditorFont(); }},
        {QStringLiteral("chooseTheme"),
         [](AppDelegate& app, const QAction& item) {
             // The theme's name comes from the item's data, not from its title, so the title can
             // change without changing what is chosen.
             if (std::optional<QString> name = representedString(item))
                 app.chooseTheme(*name);
         }},
        {QStringLiteral("toggleActiveLine"), [](AppDelegate& app, const QAction&) { app.toggleActiveLine(); }},
        {QStringLiteral("chooseActiveLineColor"),
         [](AppDelegate& app, const QAction&) { app.chooseActiveLineColor(); }},
        {QStringLiteral("resetActiveLineColor"), [](AppDelegate& app, const QAction&) { app.resetActiveLineColor(); }},
        {QStringLiteral("chooseSyntaxColor"),
         [](AppDelegate& app, const QAction& item) {
             // The data names which kind of token to color, so one command serves the items of all
             // kinds.
             if (std::optional<QString> kind = representedString(item))
                 app.chooseSyntaxColor(*kind);
         }},
        {QStringLiteral("resetSyntaxColors"), [](AppDelegate& app, const QAction&) { app.resetSyntaxColors(); }},
        {QStringLiteral("chooseLanguage"),
         [](AppDelegate& app, const QAction& item) {
             // As with themes, one command serves every language item and the data tells them
             // apart.
             if (std::optional<QString> name = representedString(item))
                 app.chooseLanguage(*name);
         }},
        {QStringLiteral("detectLanguage"), [](AppDelegate& app, const QAction&) { app.detectLanguage(); }},
        {QStringLiteral("importLanguage"), [](AppDelegate& app, const QAction&) { app.importLanguage(); }},
        {QStringLiteral("removeCustomLanguages"),
         [](AppDelegate& app, const QAction&) { app.removeCustomLanguages(); }},
    };
    return table;
}
} // namespace

void AppDelegate::buildMenus() {
    // A second call keeps the menus already built, so pointers to them stay valid.
    if (!mainMenu_)
        mainMenu_ = std::make_unique<MainMenu>(this);
}

// Null until buildMenus has run. The delegate keeps ownership, so callers must not delete the
// result.
MainMenu* AppDelegate::mainMenu() const { return mainMenu_.get(); }

// The menu owns the new item, and the pointer returned is valid as long as the menu keeps it. The
// action name is not checked here; one that is not in the table makes an item that does nothing
// when it fires.
QAction* AppDelegate::addMenuItem(QMenu* menu, const QString& title, const QString& action,
                                  const QVariant& represented) {
    QAction* item = menu->addAction(title);
    item->setObjectName(action);
    item->setProperty("menuTarget", QStringLiteral("app"));
    item->setData(represented);
    // The name and the data are read when the item fires, so changing them on the item later
    // changes what it does. With the delegate as context, the connection ends when either it or
    // the item is destroyed.
    connect(item, &QAction::triggered, this, [this, item] { perform(item); });
    return item;
}

void AppDelegate::perform(const QAction* item) {
    if (!item)
        return;
    // For a name not in the table, value gives a null function pointer and the test skips the
    // call.
    if (Command command = commands().value(item->objectName()))
        command(*this, *item);
}

void AppDelegate::save() {
    // The flag is the only difference from saveAs, which passes true to the same method.
    if (EditorWindow* document = current())
        document->save(false);
}

void AppDelegate::saveAs() {
    if (EditorWindow* document = current())
        document->save(true);
}

void AppDelegate::closeTab() {
    EditorWindow* document = current();
    // Both the page and its frame are needed, so the method leaves early without a document and
    // does nothing for a page that is in no frame.
    if (!document)
        return;
    // Closing the page asks the document whether it may go, as the tab's close button does.
    if (WindowFrame* frame = WindowFrame::of(document->page()))
        frame->closePage(document->page());
}

void AppDelegate::selectLine() {
    if (EditorWindow* document = current())
        document->selectLine();
}

void AppDelegate::find() {
    if (EditorWindow* document = current())
        document->showSearch();
}

void AppDelegate::next() {
    if (EditorWindow* document = current())
        document->findNext();
}

void AppDelegate::previous() {
    if (EditorWindow* document = current())
        document->findPrevious();
}

void AppDelegate::goToLine() {
    if (EditorWindow* document = current())
        document->goToLine();
}

void AppDelegate::goToSymbol() {
    if (EditorWindow* document = current())
        document->navigateSymbols();
}

void AppDelegate::foldCurrent() {
    // False folds the current block alone; foldAll passes true for all blocks.
    if (EditorWindow* document = current())
        document->fold(false);
}

void AppDelegate::foldAll() {
    if (EditorWindow* document = current())
        document->fold(true);
}

void AppDelegate::unfoldAll() {
    if (EditorWindow* document = current())
        document->unfold();
}

void AppDelegate::completeWord() {
    // The two lookups are kept in separate scopes with a null check each, because unfolding may
    // change which document is current. One without a code view gets no completion.
    if (EditorWindow* document = current())
        document->unfold();
    // Leaving the preview moves the focus back to the editor, so the current document is looked up again.
    if (EditorWindow* document = current(); document && document->codeView())
        document->codeView()->complete();
}

void AppDelegate::about() {
    Dialogs::About about;
    about.name = QStringLiteral("Kelpad");
    // KELPAD_VERSION must expand to a string literal, since QStringLiteral accepts nothing else; a
    // bare number would not compile.
    about.version = QStringLiteral(KELPAD_VERSION);
    // The leading colon makes Qt read the icon from the resources built into the program, not from
    // the disk.
    about.icon = QStringLiteral(":/icons/kelpad.svg");
    about.credits = QStringLiteral("Developed by Ostbrook");
    about.linkText = QStringLiteral("ostbrook.net");
    about.linkUrl = QStringLiteral("https://ostbrook.net");
    Dialogs::shared().showAbout(about, WindowFrame::active());
}
