/*
 * Builds the About window and keeps to one visible panel: show searches the application's
 * top-level windows and creates a panel only when none is visible. No pointer to it is stored
 * here, because the panel deletes itself when closed.
 */
#include "platform/widgets/AboutPanel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

AboutPanel::AboutPanel(const Dialogs::About& about, QWidget* parent) : QDialog(parent) {
    // The pointer that show returns is therefore good only until the user closes the panel.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About ") + about.name);
    auto* layout = new QVBoxLayout(this);
    // The window takes the size its contents ask for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(about.icon).pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* name = new QLabel(about.name, this);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version = new QLabel(QStringLiteral("Version ") + about.version, this);
    version->setAlignment(Qt::AlignCenter);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);

    credits_ = new QLabel(creditsHtml(about), this);
    credits_->setTextFormat(Qt::RichText);
    credits_->setAlignment(Qt::AlignCenter);
    credits_->setOpenExternalLinks(true);
    layout->addWidget(credits_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

AboutPanel* AboutPanel::show(const Dialogs::About& about, QWidget* parent) {
    AboutPanel* open = nullptr;
    // The visibility test passes over a panel that is closed but not yet destroyed.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<AboutPanel*>(window); panel && panel->isVisible())
            open = panel;
    if (!open) {
        open = new AboutPanel(about, parent);
        // Qualified because the static show of this class hides the inherited one.
        open->QDialog::show();
    }
    open->raise();
    open->activateWindow();
    return open;
}

// Quotes are escaped too, so a quote in linkUrl cannot end the href attribute early.
QString AboutPanel::creditsHtml(const Dialogs::About& about) {
    return about.credits.toHtmlEscaped() + QStringLiteral("<br><a href=\"") + about.linkUrl.toHtmlEscaped() +
           QStringLiteral("\">") + about.linkText.toHtmlEscaped() + QStringLiteral("</a>");
}
