/*
 * Stacks a banner with a button above a read-only text view and moves a folded text in and out of
 * that view. setPreview() takes over the regions and the text of one preview, and clear() drops
 * both, so regions() goes with the text shown. A click on the button is passed on as a signal;
 * nothing is unfolded here.
 */
#include "main/FoldedPreviewPanel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

FoldedPreviewPanel::FoldedPreviewPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("foldedPreview"));
    auto* fold = new QVBoxLayout(this);
    fold->setContentsMargins(0, 0, 0, 0);
    fold->setSpacing(0);
    auto* banner = new QHBoxLayout;
    banner->setContentsMargins(10, 6, 10, 6);
    banner->setSpacing(8);
    banner->addWidget(new QLabel(QStringLiteral("Folded preview — original file and undo history are preserved."), this));
    auto* unfold = new QPushButton(QStringLiteral("Unfold and Edit"), this);
    unfold->setAutoDefault(false);
    connect(unfold, &QPushButton::clicked, this, &FoldedPreviewPanel::unfoldClicked);
    banner->addWidget(unfold);
    banner->addStretch();
    fold->addLayout(banner);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    // Comes after setReadOnly(), which sets interaction flags of its own and would replace these.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFrameShape(QFrame::NoFrame);
    text_->document()->setDocumentMargin(8);
    fold->addWidget(text_, 1);
}

void FoldedPreviewPanel::setPreview(FoldedPreview preview, const QFont& font, const QPlainTextEdit* look) {
    regions_ = std::move(preview.regions);
    text_->setPlainText(preview.text);
    text_->setFont(font);
    // The text view's palette carries its text and background colours and the light or dark look.
    text_->setPalette(look->palette());
    // The viewport is a widget of its own and can carry a palette that differs from the view's.
    text_->viewport()->setPalette(look->viewport()->palette());
    text_->setTextCursor(QTextCursor(text_->document()));
}

void FoldedPreviewPanel::clear() {
    text_->clear();
    regions_.clear();
}
