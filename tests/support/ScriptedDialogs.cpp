/*
 * Stands in for real dialogs by replaying queued answers. Each question is recorded with its
 * parent, then takes the oldest answer from the queue of its own kind, so order matters within a
 * kind but not between kinds. The font and colour panels return at once and keep a callback that
 * pickFont() and pickColor() call later.
 */
#include "tests/support/ScriptedDialogs.h"

// Titles and indexes share one queue of QVariants, so mixed answers keep the order they were given
// in.
void ScriptedDialogs::answerAlert(const QString& buttonTitle) { alertAnswers_.append(buttonTitle); }

void ScriptedDialogs::answerAlert(int index) { alertAnswers_.append(index); }

void ScriptedDialogs::answerSavePanel(std::optional<QString> path) { saveAnswers_.append(std::move(path)); }

void ScriptedDialogs::answerOpenPanel(QStringList paths) { openAnswers_.append(std::move(paths)); }

void ScriptedDialogs::answerTextInput(std::optional<QString> text) { textAnswers_.append(std::move(text)); }

void ScriptedDialogs::answerChoice(std::optional<qsizetype> index) { choiceAnswers_.append(index); }

int ScriptedDialogs::runAlert(const Alert& alert, QWidget* parent) {
    alerts.append(alert);
    parents.append(parent);
    // Runs before the queue is looked at, so the callback can still queue the answer to this very
    // alert.
    if (onAlert)
        onAlert(alert);
    if (alertAnswers_.isEmpty())
        return alert.buttons.size() <= 1 ? 0 : -1;
    const QVariant answer = alertAnswers_.takeFirst();
    if (answer.typeId() == QMetaType::QString) {
        // An alert listing no buttons is answered by its implied OK, which indexOf() could not
        // find.
        if (alert.buttons.isEmpty() && answer.toString() == QLatin1String("OK"))
            return 0;
        return int(alert.buttons.indexOf(answer.toString()));
    }
    return answer.toInt();
}

std::optional<QString> ScriptedDialogs::runSavePanel(const SavePanel& panel, QWidget* parent) {
    savePanels.append(panel);
    parents.append(parent);
    // A queued nullopt and an empty queue both read as cancelled, but only the first uses up an
    // answer.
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

std::optional<QString> ScriptedDialogs::runTextInput(const TextInput& input, QWidget* parent) {
    textInputs.append(input);
    parents.append(parent);
    return textAnswers_.isEmpty() ? std::nullopt : textAnswers_.takeFirst();
}

std::optional<qsizetype> ScriptedDialogs::runChoice(const Choice& choice, QWidget* parent) {
    choices.append(choice);
    parents.append(parent);
    if (choiceAnswers_.isEmpty())
        return std::nullopt;
    // Taken before the range check, so an index outside the list is used up too.
    const std::optional<qsizetype> index = choiceAnswers_.takeFirst();
    // A scripted index outside the list is a test's mistake; it reads as cancelled, as a dialog
    // cannot return such an entry.
    if (index && (*index < 0 || *index >= choice.items.size()))
        return std::nullopt;
    return index;
}

void ScriptedDialogs::showFontPanel(const QFont& font, FontChanged changed, QWidget* parent) {
    fontPanels.append(font);
    parents.append(parent);
    // Replaces the target of any earlier font panel; later picks reach only this one.
    fontTarget_ = std::move(changed);
}

void ScriptedDialogs::showColorPanel(const QColor& color, ColorChanged changed, QWidget* parent) {
    colorPanels.append(color);
    parents.append(parent);
    colorTarget_ = std::move(changed);
}

bool ScriptedDialogs::pickFont(const QFont& font) {
    // Calling an empty std::function would throw. The target is kept after a pick, so a test can
    // pick several times.
    if (!fontTarget_)
        return false;
    fontTarget_(font);
    return true;
}

bool ScriptedDialogs::pickColor(const QColor& color) {
    if (!colorTarget_)
        return false;
    colorTarget_(color);
    return true;
}

QStringList ScriptedDialogs::alertMessages() const {
    QStringList messages;
    for (const Alert& alert : alerts)
        messages.append(alert.message);
    return messages;
}

qsizetype ScriptedDialogs::pendingAnswers() const {
    // Font and colour targets are not answers and do not count here.
    return alertAnswers_.size() + saveAnswers_.size() + openAnswers_.size() + textAnswers_.size() +
           choiceAnswers_.size();
}
