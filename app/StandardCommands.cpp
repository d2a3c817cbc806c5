#include "app/StandardCommands.h"

#include "app/AppDelegate.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool isEditingAction(const QString& action) {
    static const QStringList actions{QStringLiteral("undo"), QStringLiteral("redo"),  QStringLiteral("cut"),
                                     QStringLiteral("copy"), QStringLiteral("paste"), QStringLiteral("selectAll")};
    return actions.contains(action);
}

bool respondsTo(const QWidget* widget, const QString& action) {
    return widget && widget->metaObject()->indexOfSlot((action + QStringLiteral("()")).toLatin1()) >= 0;
}

// The focused widget when it takes the command (an editable combo box hands it to its field).
// A button or check box keeps the focus after a click (Replace All, Match case), and the command
// is then meant for the document: it goes to the current document's text view, while shown.
QWidget* editingTarget(const QString& action, const AppDelegate& app) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    if (respondsTo(focus, action))
        return focus;
    if (const EditorWindow* document = app.current(); document && document->codeView() && document->codeView()->isVisible())
        return document->codeView();
    return focus;
}

bool readOnly(const QWidget* widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->isReadOnly();
    return false;
}

bool editingEnabled(const QString& action, const AppDelegate& app) {
    QWidget* target = editingTarget(action, app);
    if (!respondsTo(target, action))
        return false;
    const bool changes = action != QLatin1String("copy") && action != QLatin1String("selectAll");
    return !(changes && readOnly(target));
}

void toggleFullScreen(WindowFrame* frame) {
    if (frame->isFullScreen())
        frame->setWindowState(frame->windowState() & ~Qt::WindowFullScreen);
    else
        frame->setWindowState(frame->windowState() | Qt::WindowFullScreen);
}

void toggleMaximized(WindowFrame* frame) {
    if (frame->isMaximized())
        frame->showNormal();
    else
        frame->showMaximized();
}

// Raises every frame, the key one last so it stays in front.
void arrangeInFront() {
    WindowFrame* key = WindowFrame::active();
    const QList<WindowFrame*> frames = WindowFrame::all();
    for (auto it = frames.crbegin(); it != frames.crend(); ++it)
        if (*it != key && (*it)->isVisible())
            (*it)->raise();
    if (key)
        key->bringToFront();
}

void setMinimized(bool minimized) {
    for (WindowFrame* frame : WindowFrame::all()) {
        if (minimized && frame->isVisible())
            frame->showMinimized();
        else if (!minimized && frame->isMinimized())
            frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    }
}
} // namespace

void StandardCommands::perform(const QString& action, AppDelegate& app) {
    if (isEditingAction(action)) {
        if (editingEnabled(action, app))
            QMetaObject::invokeMethod(editingTarget(action, app), action.toLatin1().constData());
        return;
    }
    if (action == QLatin1String("terminate"))
        return app.terminate();
    if (action == QLatin1String("hide"))
        return setMinimized(true);
    if (action == QLatin1String("unhideAllApplications"))
        return setMinimized(false);
    if (action == QLatin1String("arrangeInFront"))
        return arrangeInFront();
    WindowFrame* frame = WindowFrame::active();
    if (!frame)
        return;
    if (action == QLatin1String("toggleFullScreen"))
        toggleFullScreen(frame);
    else if (action == QLatin1String("performMiniaturize"))
        frame->showMinimized();
    else if (action == QLatin1String("performZoom"))
        toggleMaximized(frame);
    else if (action == QLatin1String("selectNextTab"))
        frame->selectNextTab();
    else if (action == QLatin1String("selectPreviousTab"))
        frame->selectPreviousTab();
    else if (action == QLatin1String("mergeAllWindows"))
        frame->mergeAllWindows();
    else if (action == QLatin1String("moveTabToNewWindow"))
        frame->moveTabToNewWindow();
}

bool StandardCommands::enabled(const QString& action, const AppDelegate& app) {
    if (isEditingAction(action))
        return editingEnabled(action, app);
    // Desktops on Linux have no notion of hiding other applications.
    if (action == QLatin1String("hideOtherApplications"))
        return false;
    if (action == QLatin1String("terminate") || action == QLatin1String("hide") ||
        action == QLatin1String("unhideAllApplications") || action == QLatin1String("arrangeInFront"))
        return true;
    WindowFrame* frame = WindowFrame::active();
    if (!frame)
        return false;
    if (action == QLatin1String("selectNextTab") || action == QLatin1String("selectPreviousTab") ||
        action == QLatin1String("moveTabToNewWindow"))
        return frame->count() > 1;
    if (action == QLatin1String("mergeAllWindows"))
        return WindowFrame::all().size() > 1;
    return true;
}

bool StandardCommands::keyWindowIsFullScreen() {
    WindowFrame* frame = WindowFrame::active();
    return frame && frame->isFullScreen();
}
