/*
 * Fills the command registry with the application, editing and window commands, and keeps the list
 * of open windows in a menu. Small builders turn an id, title and keys into a Command whose
 * functions look up the focus or the active frame each time they are called, so no command holds
 * on to a widget. The window list shares a single command, showWindow: each entry passes its
 * frame's address as the argument, and the command checks that address against the open frames
 * before using it.
 */
#include "app/StandardCommands.h"

#include "app/AppDelegate.h"
#include "app/CommandRegistry.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// Both the command's id and the object name by which listWindows finds its old entries, so the two
// uses must keep the same value.
const QString showWindowId = QStringLiteral("showWindow");

// The id doubles as the slot name: "cut" is looked up as "cut()". A null widget responds to
// nothing.
bool respondsTo(const QWidget* widget, const QString& action) {
    return widget && widget->metaObject()->indexOfSlot((action + QStringLiteral("()")).toLatin1()) >= 0;
}

// The focused widget when it takes the command (an editable combo box hands it to its field).
// A button or check box keeps the focus after a click (Replace All, Match case), and the command
// is then meant for the document: it goes to the current document's text view, while shown.
QWidget* editingTarget(const QString& action, const AppDelegate& app) {
    // With no focus at all the editor is still tried. The last return may give null or a widget
    // without the slot, which is why enabled tests the result again with respondsTo.
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    if (respondsTo(focus, action))
        return focus;
    if (const EditorWindow* document = app.current(); document && document->codeView() && document->codeView()->isVisible())
        return document->codeView();
    return focus;
}

// These classes have no common base that declares isReadOnly, so each is tried in turn. Null and
// any other widget count as writable.
bool readOnly(const QWidget* widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->isReadOnly();
    return false;
}

// Undo, Cut and the like: the slot of that name on the focused text field, or on the editor.
Command editing(AppDelegate& app, const char* id, const char* title, const char* key, bool changesText) {
    // The functions below hold their own copy of the id, so the caller's string need not outlive
    // this call.
    const QString action = QString::fromLatin1(id);
    return {.id = action,
            .title = QString::fromUtf8(title),
            .keys = Command::keysOf({key}),
            .run = [&app, action](const QVariant&) {
                // Looks the target up again, as the focus may have moved since enabled was asked.
                QMetaObject::invokeMethod(editingTarget(action, app), action.toLatin1().constData());
            },
            .enabled = [&app, action, changesText](const QVariant&) {
                // In a read-only field Copy and Select All stay enabled, while Cut, which changes
                // text, does not.
                QWidget* target = editingTarget(action, app);
                return respondsTo(target, action) && !(changesText && readOnly(target));
            }};
}

// A command of the key window; disabled while no Kelpad window is active.
Command ofKeyWindow(const char* id, const char* title, QList<QKeySequence> keys, std::function<void(WindowFrame&)> run,
                    std::function<bool(const WindowFrame&)> enabled = {}) {
    // run dereferences the active frame without a test, so it may be called only when enabled has
    // just returned true.
    return {.id = QString::fromLatin1(id),
            .title = QString::fromUtf8(title),
            .keys = std::move(keys),
            .run = [run](const QVariant&) { run(*WindowFrame::active()); },
            .enabled = [enabled](const QVariant&) {
                // The extra condition is optional; without one, an active frame is enough. The
                // frame is tested first because the condition takes it by reference.
                const WindowFrame* frame = WindowFrame::active();
                return frame && (!enabled || enabled(*frame));
            }};
}

bool moreThanOneTab(const WindowFrame& frame) { return frame.count() > 1; }

// Flips only the full-screen bit, so a maximized frame is still maximized after leaving full
// screen.
void toggleFullScreen(WindowFrame& frame) { frame.setWindowState(frame.windowState() ^ Qt::WindowFullScreen); }

void toggleMaximized(WindowFrame& frame) {
    if (frame.isMaximized())
        frame.showNormal();
    else
        frame.showMaximized();
}

// Raises every frame, the key one last so it stays in front.
void arrangeInFront() {
    // No frame may be active; then the others are raised all the same and the final step is
    // skipped.
    WindowFrame* key = WindowFrame::active();
    const QList<WindowFrame*> frames = WindowFrame::all();
    // Goes through the list backwards so that frames listed earlier end up higher. With frames A,
    // B, C and B active, C is raised, then A, then B.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it)
        if (*it != key && (*it)->isVisible())
            (*it)->raise();
    if (key)
        key->bringToFront();
}

// Keeps no record of what it minimized, so Show All also restores frames the user had minimized
// singly. Clearing only the minimized bit lets a frame come back maximized or full screen if it
// was so before.
void setMinimized(bool minimized) {
    for (WindowFrame* frame : WindowFrame::all()) {
        if (minimized && frame->isVisible())
            frame->showMinimized();
        else if (!minimized && frame->isMinimized())
            frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    }
}

// A Window menu entry names its frame by address; the frame may have closed since.
WindowFrame* frameOf(const QVariant& argument) {
    // The number is only compared and never turned back into a pointer. A missing argument
    // converts to 0, which matches no frame.
    const auto address = argument.value<quintptr>();
    for (WindowFrame* frame : WindowFrame::all())
        if (quintptr(frame) == address)
            return frame;
    return nullptr;
}

void about() {
    Dialogs::About about;
    about.name = QStringLiteral("Kelpad");
    // KELPAD_VERSION must expand to a string literal, since QStringLiteral accepts nothing else.
    about.version = QStringLiteral(KELPAD_VERSION);
    about.icon = QStringLiteral(":/icons/kelpad.svg");
    about.credits = QStringLiteral("Developed by Ostbrook");
    about.linkText = QStringLiteral("ostbrook.net");
    about.linkUrl = QStringLiteral("https://ostbrook.net");
    Dialogs::shared().showAbout(about, WindowFrame::active());
}

// As a menu item's text: a file name's "&" is literal.
QString windowTitle(const WindowFrame* frame) {
    // windowTitle() returns Qt's "[*]" placeholder for the modified mark as it stands, so it has
    // to be removed: "R&D.txt[*]" becomes "R&&D.txt".
    QString title = frame->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Sets no enabled function, so the command has no condition of its own.
Command always(const char* id, const char* title, QList<QKeySequence> keys, std::function<void()> run) {
    return {.id = QString::fromLatin1(id),
            .title = QString::fromUtf8(title),
            .keys = std::move(keys),
            .run = [run](const QVariant&) { run(); }};
}
} // namespace

// The editing commands and Quit capture app by reference, so the delegate must outlive every use
// of the registered commands.
void StandardCommands::add(CommandRegistry& commands, AppDelegate& app) {
    commands.add(always("about", "About Kelpad", {}, about));
    commands.add(always("hide", "Hide Kelpad", Command::keysOf({"Ctrl+H"}), [] { setMinimized(true); }));
    // Desktops on Linux have no notion of hiding other applications.
    Command hideOthers = always("hideOtherApplications", "Hide Others", Command::keysOf({"Ctrl+Alt+H"}), [] {});
    // The command is registered all the same, with a run that does nothing, because the menu table
    // has a row with this id.
    hideOthers.offered = false;
    commands.add(hideOthers);
    commands.add(always("unhideAllApplications", "Show All", {}, [] { setMinimized(false); }));
    commands.add(always("terminate", "Quit Kelpad", Command::keysOf({"Ctrl+Q"}), [&app] { app.terminate(); }));

    // The last argument tells whether the command changes text and so must be disabled in a
    // read-only field.
    commands.add(editing(app, "undo", "Undo", "Ctrl+Z", true));
    commands.add(editing(app, "redo", "Redo", "Ctrl+Shift+Z", true));
    commands.add(editing(app, "cut", "Cut", "Ctrl+X", true));
    commands.add(editing(app, "copy", "Copy", "Ctrl+C", false));
    commands.add(editing(app, "paste", "Paste", "Ctrl+V", true));
    commands.add(editing(app, "selectAll", "Select All", "Ctrl+A", false));

    // Full screen is F11, as desktop applications have it.
    Command fullScreen = ofKeyWindow("toggleFullScreen", "Enter Full Screen", Command::keysOf({"F11"}), toggleFullScreen);
    // Asked for afresh each time, so the title follows the state of the active frame; with none
    // active it reads as entering.
    fullScreen.currentTitle = [] {
        const WindowFrame* frame = WindowFrame::active();
        return frame && frame->isFullScreen() ? QStringLiteral("Exit Full Screen") : QStringLiteral("Enter Full Screen");
    };
    commands.add(fullScreen);

    commands.add(ofKeyWindow("performMiniaturize", "Minimize", Command::keysOf({"Ctrl+M"}),
                             [](WindowFrame& frame) { frame.showMinimized(); }));
    commands.add(ofKeyWindow("performZoom", "Zoom", {}, toggleMaximized));
    // Control alone stays Ctrl for the tab keys; Shift+Tab arrives as Backtab.
    commands.add(ofKeyWindow("selectNextTab", "Show Next Tab", Command::keysOf({"Ctrl+Tab"}),
                             [](WindowFrame& frame) { frame.selectNextTab(); }, moreThanOneTab));
    commands.add(ofKeyWindow("selectPreviousTab", "Show Previous Tab",
                             Command::keysOf({"Ctrl+Shift+Tab"}) << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                             [](WindowFrame& frame) { frame.selectPreviousTab(); }, moreThanOneTab));
    // Counts windows instead of tabs: a lone window has nothing to merge with, however many tabs
    // it holds.
    commands.add(ofKeyWindow("mergeAllWindows", "Merge All Windows", {},
                             [](WindowFrame& frame) { frame.mergeAllWindows(); },
                             [](const WindowFrame&) { return WindowFrame::all().size() > 1; }));
    commands.add(ofKeyWindow("moveTabToNewWindow", "Move Tab to New Window", {},
                             [](WindowFrame& frame) { frame.moveTabToNewWindow(); }, moreThanOneTab));
    commands.add(always("arrangeInFront", "Bring All to Front", {}, arrangeInFront));

    // Has no title or keys here, because listWindows gives each entry its own title.
    commands.add({.id = showWindowId,
                  .run = [](const QVariant& frame) {
                      // The frame may close between the listing and the click; the command then
                      // does nothing.
                      if (WindowFrame* shown = frameOf(frame))
                          shown->bringToFront();
                  },
                  .enabled = [](const QVariant& frame) { return frameOf(frame) != nullptr; },
                  .checked = [](const QVariant& frame) {
                      // The first test matters when no window is active: a closed frame gives
                      // null, which would otherwise equal the null active frame and show as
                      // checked.
                      return frameOf(frame) && frameOf(frame) == WindowFrame::active();
                  }});
}

void StandardCommands::listWindows(QMenu* menu, const CommandRegistry& commands) {
    // actions() returns a list of its own, so removing items from the menu does not disturb the
    // loop.
    for (QAction* item : menu->actions()) {
        if (item->objectName() == showWindowId) {
            menu->removeAction(item);
            // Removing an action does not delete it; deletion waits for the event loop in case the
            // action is still in use.
            item->deleteLater();
        }
    }
    const QList<WindowFrame*> frames = WindowFrame::all();
    if (frames.isEmpty())
        return;
    // The separator carries the same name as the entries, so the next call removes it too;
    // otherwise separators would pile up.
    menu->addSeparator()->setObjectName(showWindowId);
    // The most recently used window first.
    for (WindowFrame* frame : frames)
        commands.addItem(menu, showWindowId, QVariant::fromValue(quintptr(frame)), windowTitle(frame));
}
