#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "main/FoldedPreviewPanel.h"
#include "structure/CodeStructure.h"

#include <QPlainTextEdit>

// The preview is a snapshot of the text: the document, its selection, undo history and saved
// state stay untouched underneath, and almost every command leaves the preview first.
void EditorWindow::fold(bool all) {
    finishLoading();
    const QString& current = text();
    std::optional<qsizetype> line;
    if (!all)
        line = document_.lineIndex().line(codeView_->textCursor().selectionStart());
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
    finishLoading();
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
