/*
 * Builds a bar that starts hidden, words its message for the kind of change and passes button
 * clicks on as signals. A click doesn't hide the bar here; whoever receives the signal has to.
 */
#include "main/ReloadBar.h"

#include "main/PanelColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

ReloadBar::ReloadBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    message_ = new QLabel(this);
    row->addWidget(message_, 1);
    reload_ = new QPushButton(QStringLiteral("Reload"), this);
    auto* keep = new QPushButton(QStringLiteral("Keep Mine"), this);
    for (QPushButton* button : {reload_, keep}) {
        // In a dialog, an auto-default button could be pressed by Enter typed elsewhere.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    connect(reload_, &QPushButton::clicked, this, &ReloadBar::reloadClicked);
    connect(keep, &QPushButton::clicked, this, &ReloadBar::keepClicked);
    hide();
}

void ReloadBar::showChange(Change change) {
    message_->setText(change == Change::changed
                          ? QStringLiteral("The file changed on disk.")
                          : QStringLiteral("The file was deleted from disk. Saving writes it again."));
    // Set on every call, since an earlier deletion may have left the button hidden.
    reload_->setVisible(change == Change::changed);
    show();
}

QString ReloadBar::message() const { return message_->text(); }

void ReloadBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The colour is worked out at each paint, so a new palette needs no stored state updated.
    painter.fillRect(event->rect(), PanelColors::noticeBackground(palette()));
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette().color(QPalette::Mid));
}
