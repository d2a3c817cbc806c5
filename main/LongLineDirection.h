#pragma once

#include <QStringView>

class QTextBlock;

// The paragraph direction of a long block (LongLineFormats::longFrom units or more: the blocks
// LongLinePainter draws a part of), read once per layout. Laid out in the automatic
// direction, Qt's layout looks for the line's first letter with a direction each time it places
// a caret or maps a point to an offset (QTextLine::cursorToX), several times per keystroke: on a
// line of 200,000 units without a letter (brackets, digits, punctuation) each look reads it all.
// A long block laid out in the automatic direction gets, in its layout alone, the direction that
// look finds; the document's option is left as it is, and the next layout of the block reads its
// direction afresh (Qt gives each layout the document's option again).
struct LongLineDirection {
    // Whether the first character with a strong direction outside an isolate is written right to
    // left: the direction Qt's automatic layout gives `text` (QString::isRightToLeft).
    static bool rightToLeft(QStringView text);
    // Gives `block`'s layout the direction its automatic layout resolved to, when the block is
    // long, laid out, and its layout's direction automatic. `layOut`: a long block without lines
    // is laid out first, as Qt does before it places a caret in it.
    static void settle(const QTextBlock& block, bool layOut = false);
};
