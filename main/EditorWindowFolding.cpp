#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "main/LineRuler.h"
#include "main/SyntaxColoring.h"
#include "structure/CodeStructure.h"

#include <QPlainTextEdit>
#include <QTextCursor>

// The preview is a snapshot of the text: the document, its selection, undo history and saved
// state stay untouched underneath, and almost every command leaves the preview first.
void EditorWindow::fold(bool all) {
    const QString& current = text();
    std::optional<qsizetype> line;
    if (!all)
        line = gutter->index().line(editor->textCursor().selectionStart());
    // The last colouring's spans when they are still those of this text; else computed here.
    const auto spans = [&] {
        if (std::optional<QList<SyntaxSpan>> known = coloring_->currentSpans(language()))
            return *known;
        return grammar().spans(current);
    };
    const Result<FoldedPreview> preview = CodeStructure::foldedPreview(current, language(), spans, line);
    if (!preview) {
        updateStatus(preview.error().description);
        return;
    }
    foldedRegions = preview->regions;
    foldText->setPlainText(preview->text);
    foldText->setFont(editorFont());
    // The editor's palette carries its text and background colours and the light or dark look.
    foldText->setPalette(editor->palette());
    foldText->viewport()->setPalette(editor->viewport()->palette());
    foldText->setTextCursor(QTextCursor(foldText->document()));
    editor->hide();
    foldPanel->show();
    foldText->setFocus();
    updateStatus();
}

void EditorWindow::unfold() {
    if (!isFolded())
        return;
    foldPanel->hide();
    // The snapshot can be as long as the document; nothing reads it once hidden.
    foldText->clear();
    editor->show();
    foldedRegions.clear();
    editor->setFocus();
    updateStatus();
}

void EditorWindow::unfoldAction() {
    unfold();
}
