#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "main/ElidedLabel.h"
#include "main/ReloadBar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
QPushButton* button(const QString& title, QWidget* parent) {
    auto* result = new QPushButton(title, parent);
    result->setAutoDefault(false);
    return result;
}

QBoxLayout* row() {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

// From top to bottom: the reload bar (hidden until the file changes on disk), the editor area (text view with its gutter, or the folded preview in its
// place), the find panel (no height while hidden), a one-pixel separator, the 28-pixel status line.
void EditorWindow::buildInterface() {
    auto* root = new QVBoxLayout(page_);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    reloadBar_ = new ReloadBar(page_);
    connect(reloadBar_, &ReloadBar::reloadClicked, this, &EditorWindow::reloadFromDisk);
    connect(reloadBar_, &ReloadBar::keepClicked, this, &EditorWindow::keepMine);
    root->addWidget(reloadBar_);

    editorArea = new QWidget(page_);
    auto* area = new QGridLayout(editorArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(editor, 0, 0);

    foldPanel = new QWidget(editorArea);
    auto* fold = new QVBoxLayout(foldPanel);
    fold->setContentsMargins(0, 0, 0, 0);
    fold->setSpacing(0);
    auto* banner = new QHBoxLayout;
    banner->setContentsMargins(10, 6, 10, 6);
    banner->setSpacing(8);
    banner->addWidget(new QLabel(QStringLiteral("Folded preview — original file and undo history are preserved."), foldPanel));
    QPushButton* unfoldButton = button(QStringLiteral("Unfold and Edit"), foldPanel);
    connect(unfoldButton, &QPushButton::clicked, this, &EditorWindow::unfoldAction);
    banner->addWidget(unfoldButton);
    banner->addStretch();
    fold->addLayout(banner);
    foldText = new QPlainTextEdit(foldPanel);
    foldText->setReadOnly(true);
    foldText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    foldText->setLineWrapMode(QPlainTextEdit::NoWrap);
    foldText->setFrameShape(QFrame::NoFrame);
    foldText->document()->setDocumentMargin(8);
    fold->addWidget(foldText, 1);
    area->addWidget(foldPanel, 0, 0);
    foldPanel->hide();
    root->addWidget(editorArea, 1);

    findHost_ = new QWidget(page_);
    auto* host = new QVBoxLayout(findHost_);
    host->setContentsMargins(0, 0, 0, 0);
    searchPanel = new QWidget(findHost_);
    auto* panel = new QVBoxLayout(searchPanel);
    panel->setContentsMargins(10, 8, 10, 8);
    panel->setSpacing(5);

    query = new QLineEdit(searchPanel);
    query->setPlaceholderText(QStringLiteral("Find"));
    connect(query, &QLineEdit::returnPressed, this, &EditorWindow::findNext);
    typingSearch_ = new QTimer(this);
    typingSearch_->setSingleShot(true);
    typingSearch_->setInterval(typingPauseMs);
    connect(typingSearch_, &QTimer::timeout, this, [this] { find(true, true); });
    // Only what the user types starts it; filling the field from the selection does not.
    connect(query, &QLineEdit::textEdited, typingSearch_, qOverload<>(&QTimer::start));
    caseBox = new QCheckBox(QStringLiteral("Match case"), searchPanel);
    regexBox = new QCheckBox(QStringLiteral("Regex"), searchPanel);
    QBoxLayout* first = row();
    first->addWidget(query, 1);
    QPushButton* previous = button(QStringLiteral("Previous"), searchPanel);
    connect(previous, &QPushButton::clicked, this, &EditorWindow::findPrevious);
    first->addWidget(previous);
    QPushButton* next = button(QStringLiteral("Next"), searchPanel);
    connect(next, &QPushButton::clicked, this, &EditorWindow::findNext);
    first->addWidget(next);
    first->addWidget(caseBox);
    first->addWidget(regexBox);
    QPushButton* done = button(QStringLiteral("Done"), searchPanel);
    connect(done, &QPushButton::clicked, this, &EditorWindow::hideSearch);
    first->addWidget(done);
    panel->addLayout(first);

    replacement = new QLineEdit(searchPanel);
    replacement->setPlaceholderText(QStringLiteral("Replace with"));
    QBoxLayout* second = row();
    second->addWidget(replacement, 1);
    QPushButton* replace = button(QStringLiteral("Replace"), searchPanel);
    connect(replace, &QPushButton::clicked, this, &EditorWindow::replaceOne);
    second->addWidget(replace);
    QPushButton* replaceEverything = button(QStringLiteral("Replace All"), searchPanel);
    connect(replaceEverything, &QPushButton::clicked, this, &EditorWindow::replaceAll);
    second->addWidget(replaceEverything);
    panel->addLayout(second);
    host->addWidget(searchPanel);
    searchPanel->hide();
    root->addWidget(findHost_);

    auto* separator = new QFrame(page_);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setForegroundRole(QPalette::Mid);
    root->addWidget(separator);

    auto* statusBar = new QWidget(page_);
    statusBar->setFixedHeight(28);
    auto* line = new QHBoxLayout(statusBar);
    line->setContentsMargins(12, 0, 12, 0);
    status = new ElidedLabel(statusBar);
    QFont small = status->font();
    small.setPointSizeF(11);
    small.setWeight(QFont::Normal);
    status->setFont(small);
    status->setSecondary(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(status);
    root->addWidget(statusBar);
}
