/*
 * Chooses the format ranges a block's layout receives and the stretch of a long block whose
 * colours are worth passing on. window() measures the visible part through shown() and returns
 * either the current stretch or a new one; forLayout() takes such a stretch, puts the ranges from
 * plainRuns() first and adds the colours that meet it. The stretch is wider than the screen, so
 * small scrolls keep it and need no new formats.
 */
#include "main/LongLineFormats.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

namespace {
QTextCharFormat withoutOptionalShaping() {
    QTextCharFormat format;
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    // Kerning too would make a line's width depend on where its colour ranges split it.
    format.setFontKerning(false);
    return format;
}
} // namespace

QList<QTextLayout::FormatRange> LongLineFormats::forLayout(const QList<QTextLayout::FormatRange>& colours,
                                                           QStringView text, std::optional<TextRange> window) {
    // One more than the text, as QTextBlock::length() counts the block's separator too; longFrom
    // is compared with that length.
    const int length = int(text.size()) + 1;
    if (length < longFrom)
        return colours;
    static const QTextCharFormat plainShaping = withoutOptionalShaping();
    QList<QTextLayout::FormatRange> formats;
    for (const TextRange run : plainRuns(text))
        formats.append({int(run.location), int(run.length), plainShaping});
    if (!windowed(length, colours.size())) {
        formats += colours;
        return formats;
    }
    if (!window)
        return formats;
    // Both ends are exclusive: for a window from 100 to 150, a range ending at 100 or starting at
    // 150 is left out.
    for (const QTextLayout::FormatRange& range : colours)
        if (range.start < window->end() && range.start + range.length > window->location)
            formats.append(range);
    return formats;
}

std::optional<TextRange> LongLineFormats::shown(const QPlainTextEdit* view, const QTextBlock& block) {
    const QRect screen = view->viewport()->rect();
    QTextCursor start(block);
    QTextCursor end(block);
    end.movePosition(QTextCursor::EndOfBlock);
    // Cut to the viewport, so that the points looked up below lie on screen even when the block
    // reaches beyond it. A block wholly above or below ends up with top past bottom.
    const int top = std::max(view->cursorRect(start).top(), screen.top());
    const int bottom = std::min(view->cursorRect(end).bottom(), screen.bottom());
    if (top > bottom)
        return std::nullopt;
    // Without the separator, so an offset can reach the end of the text but not the next block.
    const int length = block.length() - 1;
    const auto offset = [&](QPoint point) {
        return std::clamp(view->cursorForPosition(point).position() - block.position(), 0, length);
    };
    const int from = offset(QPoint(screen.left(), top));
    const int to = offset(QPoint(screen.right(), bottom));
    // In right-to-left text the right-hand point can map to a smaller offset than the left-hand
    // one; the length is then 0, not negative.
    return TextRange{from, std::max(to - from, 0)};
}

std::optional<TextRange> LongLineFormats::window(const QPlainTextEdit* view, const QTextBlock& block,
                                                 std::optional<TextRange> current) {
    const std::optional<TextRange> now = shown(view, block);
    if (!now || (current && current->location <= now->location && now->end() <= current->end()))
        return current;
    const qsizetype length = block.length() - 1;
    if (hasRightToLeft(block.text()))
        return TextRange{0, length};
    // With units 5,000 to 5,300 of 20,000 on screen, the margin is 1,000 and the stretch runs from
    // 4,000 to 6,300. It is kept until the screen shows something outside it.
    const qsizetype margin = std::max(now->length, marginFrom);
    const qsizetype from = std::max<qsizetype>(now->location - margin, 0);
    const qsizetype to = std::min<qsizetype>(now->end() + margin, length);
    return TextRange{from, to - from};
}

QList<TextRange> LongLineFormats::plainRuns(QStringView text) {
    constexpr char16_t firstShaped = 0x300;
    QList<TextRange> runs;
    qsizetype start = -1;
    // Goes one step past the end, so that a run reaching the end of the text is closed as well.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool plain = i < text.size() && text[i].unicode() < firstShaped;
        if (plain && start < 0)
            start = i;
        if (plain || start < 0)
            continue;
        // 40 plain characters before a U+0301 give a run of 39, but 32 of them give 31, too short
        // to be listed. At the end of the text nothing follows, and the last character stays in.
        const qsizetype end = i < text.size() ? i - 1 : i;
        if (end - start >= plainRunFrom)
            runs.append({start, end - start});
        start = -1;
    }
    return runs;
}

bool LongLineFormats::hasRightToLeft(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            unit = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        // Embedding, override and isolate marks count as well as letters, since they can reorder
        // text around them.
        switch (QChar::direction(unit)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}
