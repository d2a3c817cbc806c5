#pragma once

#include "structure/FoldedPreview.h"

#include <QWidget>

class QPlainTextEdit;

// The folded preview in place of the text view: a banner with "Unfold and Edit" over a
// read-only snapshot of the folded text. It only shows; the document underneath, its selection,
// undo history and saved state stay untouched.
class FoldedPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit FoldedPreviewPanel(QWidget* parent = nullptr);

    // Takes the preview, in the font and colours of `look` (the text view it stands in for),
    // the caret at its start.
    void setPreview(FoldedPreview preview, const QFont& font, const QPlainTextEdit* look);
    // Lets go of the snapshot, which can be as long as the document.
    void clear();
    // The regions shown; empty while there is no preview.
    const QList<FoldRegion>& regions() const { return regions_; }
    QPlainTextEdit* textView() const { return text_; }

signals:
    void unfoldClicked();

private:
    QPlainTextEdit* text_;
    QList<FoldRegion> regions_;
};
