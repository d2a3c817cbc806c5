#pragma once

#include "platform/widgets/Dialogs.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

// Answers every question from a queue that a test fills beforehand, and records what was asked
// (with the window it was asked over), so tests drive modal flows without any real dialog.
class ScriptedDialogs : public Dialogs {
public:
    // The next alert picks the button with this title; an absent title counts as dismissed (-1).
    void answerAlert(const QString& buttonTitle);
    // The next alert picks this button index (-1: dismissed without a button).
    void answerAlert(int index);
    // The next save panel gives this path; none means cancelled.
    void answerSavePanel(std::optional<QString> path);
    // The next open panel gives these paths; empty means cancelled.
    void answerOpenPanel(QStringList paths);
    // The next text input is accepted with this text; none means cancelled.
    void answerTextInput(std::optional<QString> text);
    // The next choice is accepted with the item at this index; none means cancelled.
    void answerChoice(std::optional<qsizetype> index);

    // An alert asked with no answer queued: 0 when it has at most one button (its OK), else -1.
    int runAlert(const Alert& alert, QWidget* parent) override;
    // A panel asked with no answer queued is cancelled.
    std::optional<QString> runSavePanel(const SavePanel& panel, QWidget* parent) override;
    QStringList runOpenPanel(const OpenPanel& panel, QWidget* parent) override;
    void showAbout(const About& about, QWidget* parent) override;
    // A text input or choice asked with no answer queued is cancelled.
    std::optional<QString> runTextInput(const TextInput& input, QWidget* parent) override;
    std::optional<qsizetype> runChoice(const Choice& choice, QWidget* parent) override;
    // Records the font or colour the panel opened on and keeps `changed` as its target.
    void showFontPanel(const QFont& font, FontChanged changed, QWidget* parent) override;
    void showColorPanel(const QColor& color, ColorChanged changed, QWidget* parent) override;

    // The user picks a font or colour in the open panel: the panel's current target hears it.
    // False when the panel was never shown.
    bool pickFont(const QFont& font);
    bool pickColor(const QColor& color);

    QList<Alert> alerts;
    QList<SavePanel> savePanels;
    QList<OpenPanel> openPanels;
    QList<About> aboutPanels;
    QList<TextInput> textInputs;
    QList<Choice> choices;
    // The font or colour each panel opened on, in order.
    QList<QFont> fontPanels;
    QList<QColor> colorPanels;
    // The parent passed with each question, in the order asked (alerts and panels together).
    QList<QPointer<QWidget>> parents;
    // Called when an alert is asked, before it is answered: lets a test look at the program's
    // state at that moment (which window is in front, which document is asking).
    std::function<void(const Alert&)> onAlert;

    QStringList alertMessages() const;
    // Answers queued but never used: a test that expects every answer used compares with 0.
    qsizetype pendingAnswers() const;

private:
    QList<QVariant> alertAnswers_;
    QList<std::optional<QString>> saveAnswers_;
    QList<QStringList> openAnswers_;
    QList<std::optional<QString>> textAnswers_;
    QList<std::optional<qsizetype>> choiceAnswers_;
    FontChanged fontTarget_;
    ColorChanged colorTarget_;
};
