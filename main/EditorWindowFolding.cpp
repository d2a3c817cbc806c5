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
    if (current.size() > foldLimit) {
        updateStatus(QStringLiteral("Folding is unavailable for large files"));
        return;
    }
    // The last colouring's spans when they are still those of this text; else computed here.
    std::optional<QList<SyntaxSpan>> spans = coloring_->currentSpans(language());
    if (!spans)
        spans = grammar().spans(current);
    const QList<FoldRegion> regions = CodeStructure::folds(current, language(), *spans);
    QList<FoldRegion> chosen;
    if (all) {
        chosen = regions;
    } else {
        const qsizetype line = gutter->index().line(editor->textCursor().selectionStart());
        const std::optional<FoldRegion> block = CodeStructure::innermostRegion(regions, line);
        if (!block) {
            updateStatus(QStringLiteral("No foldable region at the cursor"));
            return;
        }
        chosen = {*block};
    }
    if (chosen.isEmpty()) {
        updateStatus(QStringLiteral("No foldable regions"));
        return;
    }
    foldedRegions = chosen;
    foldText->setPlainText(CodeStructure::projection(current, foldedRegions));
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
