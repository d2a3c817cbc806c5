#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "main/ElidedLabel.h"
#include "main/FindBar.h"
#include "main/FoldedPreviewPanel.h"
#include "main/ReloadBar.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>

// From top to bottom: the reload bar (hidden until the file changes on disk), the editor area
// (text view with its gutter, or the folded preview in its place), the find bar (no height while
// hidden), a one-pixel separator, the 28-pixel status line.
void EditorWindow::buildInterface() {
    auto* root = new QVBoxLayout(page_);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    reloadBar_ = new ReloadBar(page_);
    connect(reloadBar_, &ReloadBar::reloadClicked, this, &EditorWindow::reloadFromDisk);
    connect(reloadBar_, &ReloadBar::keepClicked, this, &EditorWindow::keepMine);
    root->addWidget(reloadBar_);

    auto* editorArea = new QWidget(page_);
    auto* area = new QGridLayout(editorArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(codeView_, 0, 0);
    foldedPreview_ = new FoldedPreviewPanel(editorArea);
    connect(foldedPreview_, &FoldedPreviewPanel::unfoldClicked, this, &EditorWindow::unfoldAction);
    area->addWidget(foldedPreview_, 0, 0);
    foldedPreview_->hide();
    root->addWidget(editorArea, 1);

    findBar_ = new FindBar(codeView_, document_, page_);
    connect(findBar_, &FindBar::searching, this, &EditorWindow::unfold);
    connect(findBar_, &FindBar::message, this, [this](const QString& message) {
        // While loading, an empty message takes back the one said before.
        updateStatus(message.isEmpty() && !loading() ? std::optional<QString>() : std::optional<QString>(message));
    });
    findBar_->hide();
    root->addWidget(findBar_);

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
    status_ = new ElidedLabel(statusBar);
    status_->setObjectName(QStringLiteral("status"));
    QFont small = status_->font();
    small.setPointSizeF(11);
    small.setWeight(QFont::Normal);
    status_->setFont(small);
    status_->setSecondary(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(status_);
    root->addWidget(statusBar);
}
