#pragma once

#include "platform/widgets/Dialogs.h"

// The dialogs a user sees: QMessageBox for alerts, QFileDialog for the save and open panels,
// QInputDialog for a line of text or a choice from a pop-up, AboutPanel for About.
class QtDialogs : public Dialogs {
public:
    int runAlert(const Alert& alert, QWidget* parent) override;
    std::optional<QString> runSavePanel(const SavePanel& panel, QWidget* parent) override;
    QStringList runOpenPanel(const OpenPanel& panel, QWidget* parent) override;
    std::optional<QString> runTextInput(const TextInput& input, QWidget* parent) override;
    std::optional<qsizetype> runChoice(const Choice& choice, QWidget* parent) override;
    void showAbout(const About& about, QWidget* parent) override;
};
