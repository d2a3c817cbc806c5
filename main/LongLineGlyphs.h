#pragma once

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <vector>

class QTextDocument;

// Keeps the shaped glyphs of long lines between uses. A block's layout otherwise drops them
// after each layout and each paint, and Qt shapes the whole line again for the next paint or
// caret placement: for a line of 200,000 characters that is tens of milliseconds, several times
// per keystroke. Blocks on screen that are at least `longFrom` units long keep their glyphs;
// once the kept blocks no longer on screen hold more than `budget` units, the least recently
// shown of them are laid out again without, which frees their glyphs.
class LongLineGlyphs {
public:
    static constexpr int longFrom = 1'000;
    static constexpr qsizetype budget = 500'000;

    // `shown`: the blocks on screen now, the caret's among them; called before they are painted.
    void show(QTextDocument* document, const QList<QTextBlock>& shown);
    // The blocks keeping their glyphs, most recently shown first.
    QList<QTextBlock> kept() const;

private:
    void release(QTextDocument* document, const QTextBlock& block);

    // A cursor at the start of each kept block follows it through edits, most recently shown
    // first; a block removed leaves its cursor in the block it merged into.
    std::vector<QTextCursor> kept_;
};
