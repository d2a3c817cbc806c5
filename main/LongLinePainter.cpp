#include "main/LongLinePainter.h"

#include "main/LongLineFormats.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {
// Units drawn to either side of those under the row, for glyphs that reach past their cell.
constexpr int spare = 4;

// Whether the line's layout places the units from..to (block offsets) without shaping: a
// no-shaping range of its formats holds them, none of them a tab, whose width depends on
// where it starts.
bool placedUnshaped(const QTextBlock& block, const QTextLayout& layout, int from, int to) {
    const QList<QTextLayout::FormatRange> formats = layout.formats();
    const bool unshaped = std::any_of(formats.cbegin(), formats.cend(), [&](const QTextLayout::FormatRange& range) {
        return range.format.fontStyleStrategy() == QFont::PreferNoShaping && range.start <= from &&
               to <= range.start + range.length;
    });
    if (!unshaped)
        return false;
    const QTextDocument* document = block.document();
    for (int unit = from; unit < to; ++unit)
        if (document->characterAt(block.position() + unit) == u'\t')
            return false;
    return true;
}

// The selections of the paint context that meet the units from..to of `block`, in offsets from
// `from`, cut to those units when `cut`.
QList<QTextLayout::FormatRange> selectionsIn(const QTextBlock& block, int from, int to, bool cut,
                                             const QAbstractTextDocumentLayout::PaintContext& context) {
    QList<QTextLayout::FormatRange> ranges;
    for (const QAbstractTextDocumentLayout::Selection& selection : context.selections) {
        int start = selection.cursor.selectionStart() - block.position();
        int end = selection.cursor.selectionEnd() - block.position();
        if (start >= to || end <= from || end <= start)
            continue;
        if (cut) {
            start = std::max(start, from);
            end = std::min(end, to);
        }
        ranges.append({start - from, end - start, selection.format});
    }
    return ranges;
}

void drawCaret(QPainter& painter, const QTextBlock& block, QPointF origin,
               const QAbstractTextDocumentLayout::PaintContext& context, int cursorWidth) {
    const int caret = context.cursorPosition - block.position();
    if (caret >= 0 && caret < block.length())
        block.layout()->drawCursor(&painter, origin, caret, cursorWidth);
}
} // namespace

bool LongLinePainter::paint(QPainter& painter, const QTextBlock& block, QPointF origin, QRect row,
                            const QAbstractTextDocumentLayout::PaintContext& context, int cursorWidth) {
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() != 1 || !layout->preeditAreaText().isEmpty())
        return false;
    for (const QAbstractTextDocumentLayout::Selection& selection : context.selections)
        if (selection.format.hasProperty(QTextFormat::FullWidthSelection))
            return false;
    const QTextLine line = layout->lineAt(0);
    const QPointF at = origin + layout->position();
    const int length = block.length() - 1;
    const int from = std::max(line.xToCursor(row.left() - at.x(), QTextLine::CursorOnCharacter) - spare, 0);
    const int to = std::min(line.xToCursor(row.right() + 1 - at.x(), QTextLine::CursorOnCharacter) + spare, length);
    if (from >= to || !placedUnshaped(block, *layout, from, to))
        return false;
    // Right-to-left text off screen can turn the neutral characters between it right to left too.
    for (const QGlyphRun& run : layout->glyphRuns(from, to - from))
        if (run.flags() & QGlyphRun::RightToLeft)
            return false;

    QString text(to - from, Qt::Uninitialized);
    for (int unit = from; unit < to; ++unit)
        text[unit - from] = block.document()->characterAt(block.position() + unit);
    QTextLayout part(text, block.document()->defaultFont());
    QList<QTextLayout::FormatRange> formats;
    for (const QTextLayout::FormatRange& range : layout->formats()) {
        const int start = std::max(range.start, from);
        const int end = std::min(range.start + range.length, to);
        if (start < end)
            formats.append({start - from, end - start, range.format});
    }
    part.setFormats(formats);
    QTextOption option = block.document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    part.setTextOption(option);
    part.beginLayout();
    QTextLine partLine = part.createLine();
    partLine.setLeadingIncluded(true);
    partLine.setNumColumns(int(text.size()));
    partLine.setPosition(QPointF(line.cursorToX(from), line.y()));
    part.endLayout();
    // Characters off screen can make the whole line taller, and its baseline lower.
    if (partLine.ascent() != line.ascent() || partLine.descent() != line.descent() ||
        partLine.height() != line.height())
        return false;

    painter.save();
    painter.setClipRect(row);
    painter.setPen(context.palette.text().color());
    part.draw(&painter, at, selectionsIn(block, from, to, true, context), row);
    drawCaret(painter, block, origin, context, cursorWidth);
    painter.restore();
    return true;
}

void LongLinePainter::paintWhole(QPainter& painter, const QTextBlock& block, QPointF origin, QRect clip,
                                 const QAbstractTextDocumentLayout::PaintContext& context, int cursorWidth) {
    if (!block.layout() || !block.isVisible())
        return;
    // A long neighbour too is drawn by its part under the clip where it can be: drawn whole it
    // costs every glyph of the line, for a pixel row.
    if (block.length() >= LongLineFormats::longFrom && paint(painter, block, origin, clip, context, cursorWidth))
        return;
    painter.save();
    painter.setClipRect(clip);
    painter.setPen(context.palette.text().color());
    block.layout()->draw(&painter, origin, selectionsIn(block, 0, block.length(), false, context), clip);
    drawCaret(painter, block, origin, context, cursorWidth);
    painter.restore();
}
