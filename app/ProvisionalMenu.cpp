/*
 * Builds the File, Edit and Window menus and hands them to WindowFrame. The items call the
 * application, the current document, the focused widget or the active frame, and the last three
 * are looked up when an item is triggered, so one set of menus serves whatever is in use then. If
 * that target is missing, the item does nothing. This object owns the menus and withdraws them
 * from WindowFrame before they are destroyed.
 */
#include "app/ProvisionalMenu.h"

#include "app/AppDelegate.h"
#include "main/EditorWindow.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {
// The menu is the context of the connection, so the callback is dropped when the menu is deleted.
// An empty key list leaves the item without a shortcut.
QAction* item(QMenu* menu, const QString& title, const QList<QKeySequence>& keys, std::function<void()> run) {
    QAction* action = menu->addAction(title);
    action->setShortcuts(keys);
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

// Editing commands act on whichever text field has the focus, the find field included.
std::function<void()> toFocus(const char* slot) {
    // Keeps the pointer and not a copy of the text, so the slot name must be a string that lives
    // on, such as a literal.
    return [slot] {
        QWidget* focus = QApplication::focusWidget();
        // The lookup needs the full signature, "undo()", while invokeMethod takes the bare name.
        // Testing first passes quietly over a focused widget without such a slot, a button for
        // example.
        if (focus && focus->metaObject()->indexOfSlot(QByteArray(slot) + "()") >= 0)
            QMetaObject::invokeMethod(focus, slot);
    };
}

// The command is fixed when the menu is built, the frame only when the item is triggered.
std::function<void()> toFrame(void (WindowFrame::*command)()) {
    return [command] {
        if (WindowFrame* frame = WindowFrame::active())
            (frame->*command)();
    };
}
} // namespace

// The items keep the app pointer, so the delegate must stay alive as long as they can be
// triggered.
ProvisionalMenu::ProvisionalMenu(AppDelegate* app) {
    const auto key = [](QKeyCombination combination) { return QList<QKeySequence>{QKeySequence(combination)}; };
    // Both values are captured by copy because the returned function outlives this constructor.
    auto document = [app](std::function<void(EditorWindow*)> run) {
        return [app, run] {
            if (EditorWindow* current = app->current())
                run(current);
        };
    };

    auto* file = new QMenu(QStringLiteral("File"));
    item(file, QStringLiteral("New"), key(Qt::CTRL | Qt::Key_N), [app] { app->newTab(); });
    item(file, QStringLiteral("New Tab"), key(Qt::CTRL | Qt::Key_T), [app] { app->newTab(); });
    item(file, QStringLiteral("New Window"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_N), [app] { app->newWindow(); });
    item(file, QStringLiteral("Open…"), key(Qt::CTRL | Qt::Key_O), [app] { app->openFiles(); });
    file->addSeparator();
    item(file, QStringLiteral("Save"), key(Qt::CTRL | Qt::Key_S), document([](EditorWindow* d) { d->save(false); }));
    item(file, QStringLiteral("Save As…"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         document([](EditorWindow* d) { d->save(true); }));
    file->addSeparator();
    // Finds the frame from the document itself, so the page is closed in the frame that holds it.
    item(file, QStringLiteral("Close Tab"), key(Qt::CTRL | Qt::Key_W), document([](EditorWindow* d) {
             if (WindowFrame* frame = WindowFrame::of(d->window()))
                 frame->closePage(d->window());
         }));
    file->addSeparator();
    item(file, QStringLiteral("Quit Kelpad"), key(Qt::CTRL | Qt::Key_Q), [app] { app->terminate(); });

    auto* edit = new QMenu(QStringLiteral("Edit"));
    item(edit, QStringLiteral("Undo"), key(Qt::CTRL | Qt::Key_Z), toFocus("undo"));
    item(edit, QStringLiteral("Redo"), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), toFocus("redo"));
    edit->addSeparator();
    item(edit, QStringLiteral("Cut"), key(Qt::CTRL | Qt::Key_X), toFocus("cut"));
    item(edit, QStringLiteral("Copy"), key(Qt::CTRL | Qt::Key_C), toFocus("copy"));
    item(edit, QStringLiteral("Paste"), key(Qt::CTRL | Qt::Key_V), toFocus("paste"));
    item(edit, QStringLiteral("Select All"), key(Qt::CTRL | Qt::Key_A), toFocus("selectAll"));

    auto* window = new QMenu(QStringLiteral("Window"));
    item(window, QStringLiteral("Show Next Tab"), key(Qt::CTRL | Qt::Key_Tab), toFrame(&WindowFrame::selectNextTab));
    // Shift+Tab can arrive as Backtab, so both sequences are bound to the item.
    item(window, QStringLiteral("Show Previous Tab"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
         toFrame(&WindowFrame::selectPreviousTab));
    item(window, QStringLiteral("Merge All Windows"), {}, toFrame(&WindowFrame::mergeAllWindows));
    item(window, QStringLiteral("Move Tab to New Window"), {}, toFrame(&WindowFrame::moveTabToNewWindow));

    // The menus were created without a parent; from here menus_ owns them, in display order.
    for (QMenu* menu : {file, edit, window})
        menus_.emplace_back(menu);
    WindowFrame::setMainMenu(menus());
}

// The body runs before menus_ is destroyed, so the menus are withdrawn while they still exist.
ProvisionalMenu::~ProvisionalMenu() { WindowFrame::setMainMenu({}); }

// Ownership stays here; the pointers are valid only as long as this object.
QList<QMenu*> ProvisionalMenu::menus() const {
    QList<QMenu*> result;
    for (const auto& menu : menus_)
        result.append(menu.get());
    return result;
}
