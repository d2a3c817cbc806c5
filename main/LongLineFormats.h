#pragma once

#include "platform/TextRange.h"

#include <QList>
#include <QStringView>
#include <QTextLayout>
#include <optional>

class QPlainTextEdit;
class QTextBlock;

// What the layout of a long block is given of its display formats. Qt shapes a line item by
// item, a colour range being an item of its own, and sets a pen for each item when it paints,
// on screen or not: a line of 200,000 units with tens of thousands of colours cost hundreds of
// milliseconds a keystroke. So a block of at least `longFrom` units
// - is laid out without the optional typographic shaping (ligatures, kerning) where its text
//   is Latin; other scripts are still shaped, since Qt's own exemption (QFont::PreferNoShaping)
//   leaves Arabic unjoined;
// - with at least `manyFrom` colour ranges, gets only the ranges that meet the stretch around
//   the part on screen; the rest of the line is not painted, so what shows is the same.
// Stretches are in block offsets.
struct LongLineFormats {
    static constexpr int longFrom = 10'000;
    static constexpr qsizetype manyFrom = 500;
    // The least margin, in units, given colours to either side of the stretch on screen.
    static constexpr qsizetype marginFrom = 1'000;
    // The shortest run of Latin text laid out without optional shaping.
    static constexpr qsizetype plainRunFrom = 32;

    // Whether a block of `length` units with `ranges` colour ranges gets only those near the screen.
    static bool windowed(int length, qsizetype ranges) { return length >= longFrom && ranges >= manyFrom; }
    // The formats for the layout of a block of text `text` with the colours `colours`: those
    // very ones for a short block; for a long one, the ranges that turn optional shaping off,
    // then the colours, only those that meet `window` when the block is windowed (none while
    // its window is not chosen yet).
    static QList<QTextLayout::FormatRange> forLayout(const QList<QTextLayout::FormatRange>& colours, QStringView text,
                                                     std::optional<TextRange> window);
    // The runs of at least `plainRunFrom` units of `text` that shaping leaves as they are:
    // characters before U+0300 (Latin with its punctuation and symbols), never the last before
    // another character, which could be a mark to place over it.
    static QList<TextRange> plainRuns(QStringView text);
    // The stretch of a windowed `block` to give colours while `view` shows it: `current` as
    // long as it holds the stretch on screen, else that stretch with a screen's worth more to
    // either side (at least `marginFrom` units); the whole block when it holds right-to-left
    // text, whose order on screen is not its order in the text. `current` when the block is
    // not on screen.
    static std::optional<TextRange> window(const QPlainTextEdit* view, const QTextBlock& block,
                                           std::optional<TextRange> current);
    // The stretch of `block` on screen: from the first unit shown on its top row to the last
    // on its bottom row; none when it is not on screen.
    static std::optional<TextRange> shown(const QPlainTextEdit* view, const QTextBlock& block);
    // Whether `text` holds a character written right to left.
    static bool hasRightToLeft(QStringView text);
};
