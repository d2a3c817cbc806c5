#include "main/SyntaxColoring.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {
// A block's colours; they move with the block when edits above it renumber the blocks.
struct BlockColours : QTextBlockUserData {
    QList<QTextLayout::FormatRange> formats;
    bool applied = false;
};

BlockColours* coloursOf(const QTextBlock& block) { return dynamic_cast<BlockColours*>(block.userData()); }

void applyTo(QTextBlock block) {
    BlockColours* colours = coloursOf(block);
    if (!colours || colours->applied)
        return;
    block.layout()->setFormats(colours->formats);
    colours->applied = true;
}
} // namespace

SyntaxColoring::SyntaxColoring(QPlainTextEdit* view) : QObject(view), view_(view) {
    view->viewport()->installEventFilter(this);
}

void SyntaxColoring::apply(const QList<SyntaxSpan>& spans, const Palette& palette) {
    if (!view_ || (spans.isEmpty() && !coloured_))
        return;
    QTextDocument* document = view_->document();

    std::vector<int> starts;
    starts.reserve(size_t(document->blockCount()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        starts.push_back(block.position());

    std::array<QTextCharFormat, 9> formats;
    for (size_t kind = 0; kind < formats.size(); ++kind)
        formats[kind].setForeground(palette[kind]);

    // One pass over the spans, in list order, so a later span stays after an earlier one in its
    // block's list and wins where they overlap.
    std::vector<QList<QTextLayout::FormatRange>> byBlock(starts.size());
    const qsizetype length = document->characterCount();
    for (const SyntaxSpan& span : spans) {
        qsizetype from = std::clamp<qsizetype>(span.range.location, 0, length);
        const qsizetype end = std::clamp<qsizetype>(span.range.end(), from, length);
        size_t block = size_t(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin() - 1);
        while (from < end && block < starts.size()) {
            const qsizetype blockEnd = block + 1 < starts.size() ? starts[block + 1] - 1 : length;
            const qsizetype to = std::min(end, blockEnd);
            if (to > from)
                byBlock[block].append({int(from - starts[block]), int(to - from), formats[size_t(span.token)]});
            from = blockEnd + 1;
            ++block;
        }
    }

    size_t number = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++number) {
        BlockColours* colours = coloursOf(block);
        if (byBlock[number].isEmpty() && !colours)
            continue;
        if (!colours) {
            colours = new BlockColours;
            block.setUserData(colours);
        }
        colours->formats = std::move(byBlock[number]);
        colours->applied = false;
    }
    coloured_ = true;
    view_->viewport()->update();
}

void SyntaxColoring::applyAll() {
    if (view_ && coloured_)
        applyBetween(0, view_->document()->blockCount() - 1);
}

void SyntaxColoring::applyBetween(int firstBlock, int lastBlock) {
    QTextDocument* document = view_->document();
    const QTextBlock first = document->findBlockByNumber(firstBlock);
    QTextBlock block = first;
    QTextBlock last = block;
    for (; block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        applyTo(block);
        last = block;
    }
    if (first.isValid())
        document->markContentsDirty(first.position(), last.position() + last.length() - first.position());
}

bool SyntaxColoring::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && view_ && coloured_ && watched == view_->viewport()) {
        // Before the view paints: the blocks in the exposed rectangle get their formats now, and
        // are laid out again by this same paint.
        const QRect exposed = static_cast<QPaintEvent*>(event)->rect();
        const int first = view_->cursorForPosition(exposed.topLeft()).blockNumber();
        const int last = view_->cursorForPosition(exposed.bottomLeft()).blockNumber();
        bool pending = false;
        QTextBlock block = view_->document()->findBlockByNumber(first);
        for (; block.isValid() && block.blockNumber() <= last + 1 && !pending; block = block.next())
            pending = coloursOf(block) && !coloursOf(block)->applied;
        if (pending)
            applyBetween(first, last + 1);
    }
    return QObject::eventFilter(watched, event);
}
