#pragma once

#include "syntax/SyntaxSpan.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <array>

class QPlainTextEdit;

// Syntax colours as display-only formats of the blocks' layouts (QTextLayout::setFormats): they
// never enter the text, the saved file or the undo history. Spans are grouped by block in one
// pass and a block's formats are set when it is first painted, so colouring a long document costs
// the spans plus the visible blocks; applyAll() gives every block the same formats at once.
class SyntaxColoring : public QObject {
    Q_OBJECT
public:
    using Palette = std::array<QColor, 9>; // indexed by Token

    explicit SyntaxColoring(QPlainTextEdit* view);

    // Replaces every colour of the document: each span in its colour, a later span over an
    // earlier one where they overlap. Empty spans remove all colours.
    void apply(const QList<SyntaxSpan>& spans, const Palette& palette);
    // Sets the formats of every block still waiting for its first paint.
    void applyAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyBetween(int firstBlock, int lastBlock);

    QPointer<QPlainTextEdit> view_;
    // Whether any block was ever given colours; spares documents that never had any a walk.
    bool coloured_ = false;
};
