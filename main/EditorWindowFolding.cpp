#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "main/FoldedPreviewPanel.h"
#include "main/SyntaxColoring.h"
#include "structure/CodeStructure.h"

#include <QPlainTextEdit>
#include <QTimer>

// The preview is a snapshot of the text: the document, its selection, undo history and saved
// state stay untouched underneath, and almost every command leaves the preview first.
void EditorWindow::fold(bool all) {
    disconnect(foldWaiting_);
    // A long text whose colouring is under way folds when its spans come in, rather than have
    // them computed a second time here, freezing the window meanwhile. An edit first drops the
    // fold, as it would leave a preview.
    const qsizetype length = text().size();
    if (!document_.spans() && length > SyntaxColoring::firstScreenFrom && length <= colorLimit) {
        if (highlightWork_->isActive())
            recolor();
        if (coloring_->busy()) {
            const quint64 generation = document_.generation();
            foldWaiting_ = connect(this, &EditorWindow::recolored, this, [this, all, generation] {
                disconnect(foldWaiting_);
                if (document_.generation() == generation)
                    showFold(all);
            });
            return;
        }
    }
    showFold(all);
}

void EditorWindow::showFold(bool all) {
    const QString& current = text();
    std::optional<qsizetype> line;
    if (!all)
        line = document_.lineIndex().line(codeView_->selection().location);
    // The last colouring's spans when they are still those of this text; else computed here.
    const auto spans = [&] {
        if (std::optional<QList<SyntaxSpan>> known = document_.spans())
            return *known;
        return grammar().spans(current);
    };
    Result<FoldedPreview> preview = CodeStructure::foldedPreview(current, language(), spans, line);
    if (!preview) {
        updateStatus(preview.error().description);
        return;
    }
    foldedPreview_->setPreview(std::move(preview.value()), editorFont(), codeView_);
    codeView_->hide();
    foldedPreview_->show();
    foldedPreview_->textView()->setFocus();
    updateStatus();
}

void EditorWindow::unfold() {
    disconnect(foldWaiting_);
    if (!isFolded())
        return;
    foldedPreview_->hide();
    foldedPreview_->clear();
    codeView_->show();
    codeView_->setFocus();
    updateStatus();
}

void EditorWindow::unfoldAction() {
    unfold();
}
