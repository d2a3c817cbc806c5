#pragma once

#include <QAbstractTextDocumentLayout>
#include <QPointF>
#include <QRect>

class QPainter;
class QTextBlock;

// Paints the part on screen of a long unwrapped line. Qt paints a line whole, each of its glyphs
// placed and looked up, on screen or not: for a line of 200,000 units that is most of a
// keystroke's paint. Here a layout of only the units on screen, with their formats, is drawn where
// the line's own layout puts them, then the caret from the line's own layout: the same pixels,
// since a long line's Latin text is laid out without shaping (LongLineFormats), each glyph's
// advance depending on that glyph alone. Where that does not hold (other scripts, tabs, a line
// made taller by characters off screen, text being composed), it paints nothing and says so.
struct LongLinePainter {
    // `origin`: where the view draws the block's layout; `row`: the part of the viewport to paint,
    // within the block's row; `context`: the view's paint context (selections, caret).
    static bool paint(QPainter& painter, const QTextBlock& block, QPointF origin, QRect row,
                      const QAbstractTextDocumentLayout::PaintContext& context, int cursorWidth);
    // Paints `block` within `clip` as the view does: its layout with the selections over it, then
    // the caret when it is there; a long block only by its part under the clip, as paint() does,
    // where it can. For the pixel rows a long line's row shares with the lines next to it.
    static void paintWhole(QPainter& painter, const QTextBlock& block, QPointF origin, QRect clip,
                           const QAbstractTextDocumentLayout::PaintContext& context, int cursorWidth);
};
