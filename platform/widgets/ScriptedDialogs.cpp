/*
 * Answers dialogs from a script instead of showing them: each run method records its request and
 * its parent, then returns the next queued answer of its own kind, first in, first out. An empty
 * queue gives a fallback value, so no call waits.
 */
#include "platform/widgets/ScriptedDialogs.h"

void ScriptedDialogs::answerAlert(const QString& buttonTitle) { alertAnswers_.append(buttonTitle); }

void ScriptedDialogs::answerAlert(int index) { alertAnswers_.append(index); }

void ScriptedDialogs::answerSavePanel(std::optional<QString> path) { saveAnswers_.append(std::move(path)); }

void ScriptedDialogs::answerOpenPanel(QStringList paths) { openAnswers_.append(std::move(paths)); }

int ScriptedDialogs::runAlert(const Alert& alert, QWidget* parent) {
    alerts.append(alert);
    parents.append(parent);
    // Called before the queue is read, so the callback can still queue the answer to this very
    // alert.
    if (onAlert)
        onAlert(alert);
    // With nothing queued, an alert with at most one button counts as answered with 0; one that
    // offers a choice gives -1.
    if (alertAnswers_.isEmpty())
        return alert.buttons.size() <= 1 ? 0 : -1;
    const QVariant answer = alertAnswers_.takeFirst();
    if (answer.typeId() == QMetaType::QString) {
        // An alert without buttons still accepts "OK" as index 0; a title that matches no button
        // gives -1.
        if (alert.buttons.isEmpty() && answer.toString() == QLatin1String("OK"))
            return 0;
        return int(alert.buttons.indexOf(answer.toString()));
    }
    return answer.toInt();
}

std::optional<QString> ScriptedDialogs::runSavePanel(const SavePanel& panel, QWidget* parent) {
    savePanels.append(panel);
    parents.append(parent);
    return saveAnswers_.isEmpty() ? std::nullopt : saveAnswers_.takeFirst();
}

QStringList ScriptedDialogs::runOpenPanel(const OpenPanel& panel, QWidget* parent) {
    openPanels.append(panel);
    parents.append(parent);
    return openAnswers_.isEmpty() ? QStringList() : openAnswers_.takeFirst();
}

void ScriptedDialogs::showAbout(const About& about, QWidget* parent) {
    aboutPanels.append(about);
    parents.append(parent);
}

QStringList ScriptedDialogs::alertMessages() const {
    QStringList messages;
    for (const Alert& alert : alerts)
        messages.append(alert.message);
    return messages;
}

qsizetype ScriptedDialogs::pendingAnswers() const {
    return alertAnswers_.size() + saveAnswers_.size() + openAnswers_.size();
}
