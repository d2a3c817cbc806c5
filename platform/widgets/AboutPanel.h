#pragma once

#include "platform/widgets/Dialogs.h"

#include <QDialog>

class QLabel;

// The application's About panel: icon, name, version and the centred credits with their link.
// One panel at a time: showing it again brings the open one to the front.
class AboutPanel : public QDialog {
    Q_OBJECT
public:
    static AboutPanel* show(const Dialogs::About& about, QWidget* parent);

    QLabel* credits() const { return credits_; }

    // The credits as rich text: the credits line, a line break, then the link; every character
    // outside the markup escaped.
    static QString creditsHtml(const Dialogs::About& about);

private:
    AboutPanel(const Dialogs::About& about, QWidget* parent);

    QLabel* credits_ = nullptr;
};
