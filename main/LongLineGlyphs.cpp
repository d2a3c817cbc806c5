/*
 * Switches glyph caching on for long blocks on screen and off for old ones beyond the budget. Each
 * show() builds the list anew, blocks on screen first and then earlier ones in their former order,
 * which is what keeps it sorted by last use.
 */
#include "main/LongLineGlyphs.h"

#include <QSet>
#include <QTextDocument>
#include <QTextLayout>

void LongLineGlyphs::show(QTextDocument* document, const QList<QTextBlock>& shown) {
    std::vector<QTextCursor> kept;
    QSet<int> seen;
    for (const QTextBlock& block : shown) {
        // The caret's block may be listed twice; its position tells that it was already taken.
        if (!block.isValid() || block.length() < longFrom || seen.contains(block.position()))
            continue;
        block.layout()->setCacheEnabled(true);
        seen.insert(block.position());
        kept.emplace_back(block);
    }
    qsizetype offScreen = 0;
    for (const QTextCursor& cursor : kept_) {
        if (cursor.isNull() || cursor.document() != document)
            continue;
        // Edits that merged kept blocks leave their cursors in one block.
        const QTextBlock block = cursor.block();
        if (seen.contains(block.position()))
            continue;
        seen.insert(block.position());
        if (block.length() < longFrom) {
            block.layout()->setCacheEnabled(false);
            continue;
        }
        offScreen += block.length();
        // The sum is not reduced after a release, so older long blocks go too: with 300,000,
        // 150,000 and 100,000 units, the third brings it to 550,000 and is released.
        if (offScreen > budget) {
            release(document, block);
            continue;
        }
        kept.push_back(cursor);
    }
    kept_ = std::move(kept);
}

QList<QTextBlock> LongLineGlyphs::kept() const {
    QList<QTextBlock> blocks;
    for (const QTextCursor& cursor : kept_)
        if (!cursor.isNull())
            blocks.append(cursor.block());
    return blocks;
}

void LongLineGlyphs::release(QTextDocument* document, const QTextBlock& block) {
    block.layout()->setCacheEnabled(false);
    // Laid out again without the cache, the layout frees its glyphs at the end.
    document->markContentsDirty(block.position(), block.length());
}
