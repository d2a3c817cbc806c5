/*
 * Finds the line ranges that can collapse. folds runs up to three independent scans picked by the
 * language's traits, for brace pairs, indentation and # headings, and each appends to one list
 * that is sorted at the end. Every scan keeps a stack of regions still open and closes the top
 * ones as it moves down the text. The scans know nothing of each other, so the list can hold equal
 * or overlapping regions.
 */
#include "structure/CodeStructure.h"
#include "text/LineIndex.h"

#include <algorithm>
#include <utility>

namespace {

// Comment and string ranges sorted by start. Positions are asked in increasing order, so the
// first range not yet ended is the only one that can hold the next position.
class QuotedRanges {
public:
    explicit QuotedRanges(const QList<SyntaxSpan>& spans) {
        for (const SyntaxSpan& span : spans)
            if ((span.token == Token::comment || span.token == Token::string) && span.range.length > 0)
                ranges_.append(span.range);
        std::stable_sort(ranges_.begin(), ranges_.end(),
                         [](const TextRange& a, const TextRange& b) { return a.location < b.location; });
    }
    // The cursor only moves forward, so a position smaller than an earlier one can get a wrong
    // answer. A range whose end() equals the position has already ended.
    bool contains(qsizetype position) {
        while (next_ < ranges_.size() && ranges_[next_].end() <= position)
            ++next_;
        return next_ < ranges_.size() && ranges_[next_].location <= position;
    }

private:
    QList<TextRange> ranges_;
    qsizetype next_ = 0;
};

void braceRegions(const QString& text, const QList<SyntaxSpan>& spans, QList<FoldRegion>& out) {
    QuotedRanges quoted(spans);
    QList<qsizetype> open;
    qsizetype line = 0;
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = s[i];
        if (c == u'\n') {
            ++line;
        } else if (c == u'{') {
            if (!quoted.contains(i))
                open.append(line);
        } else if (c == u'}') {
            if (!open.isEmpty() && !quoted.contains(i)) {
                const qsizetype start = open.takeLast();
                // A pair within one line has nothing to hide, but it still had to leave the stack
                // to keep the outer pairs matched.
                if (start < line)
                    out.append({start, line});
            }
        }
    }
}

struct Line {
    const char16_t* chars;
    qsizetype length;
};

Line lineAt(const QString& text, const LineIndex& index, qsizetype i) {
    const qsizetype start = index.starts[i];
    const qsizetype end = i + 1 < index.lineCount() ? index.starts[i + 1] - 1 : text.size();
    return {reinterpret_cast<const char16_t*>(text.utf16()) + start, end - start};
}

bool isBlank(Line line) {
    for (qsizetype i = 0; i < line.length; ++i)
        if (!QChar(line.chars[i]).isSpace())
            return false;
    return true;
}

// Spaces count 1 and tabs 4, wherever the tab stands.
qsizetype indentWidth(Line line) {
    qsizetype width = 0;
    for (qsizetype i = 0; i < line.length; ++i) {
        if (line.chars[i] == u' ')
            width += 1;
        else if (line.chars[i] == u'\t')
            width += 4;
        else
            break;
    }
    return width;
}

// A line becomes a head when the next non-blank line is deeper, and its region ends just before
// the next non-blank line that is no deeper than the head. Widths 0, 4, 8, blank, 0 give 1-3, then
// 0-3, so blank lines before the outdent belong to the regions.
void indentationRegions(const QString& text, const LineIndex& index, QList<FoldRegion>& out) {
    QList<std::pair<qsizetype, qsizetype>> open; // (line, indent width)
    qsizetype previous = -1;
    qsizetype previousWidth = 0;
    const qsizetype lineCount = index.lineCount();
    for (qsizetype i = 0; i < lineCount; ++i) {
        const Line line = lineAt(text, index, i);
        if (isBlank(line))
            continue;
        const qsizetype width = indentWidth(line);
        while (!open.isEmpty() && open.last().second >= width) {
            const qsizetype head = open.takeLast().first;
            if (head < i - 1)
                out.append({head, i - 1});
        }
        // Without the test on previous, an indented first line would push -1 as a head.
        if (previous >= 0 && previousWidth < width)
            open.append({previous, previousWidth});
        previous = i;
        previousWidth = width;
    }
    for (const auto& [head, width] : std::as_const(open))
        if (head < lineCount - 1)
            out.append({head, lineCount - 1});
}

void headingRegions(const QString& text, const LineIndex& index, QList<FoldRegion>& out) {
    QList<std::pair<qsizetype, int>> open; // (line, level)
    const qsizetype lineCount = index.lineCount();
    for (qsizetype i = 0; i < lineCount; ++i) {
        const Line line = lineAt(text, index, i);
        int level = 0;
        while (level < line.length && line.chars[level] == u'#')
            ++level;
        // The length test comes before the read of the next character, so a line of bare # signs
        // is not read past its end.
        if (level < 1 || level > 6 || level >= line.length || line.chars[level] != u' ')
            continue;
        while (!open.isEmpty() && open.last().second >= level) {
            const qsizetype head = open.takeLast().first;
            if (head < i - 1)
                out.append({head, i - 1});
        }
        open.append({i, level});
    }
    for (const auto& [head, level] : std::as_const(open))
        if (head < lineCount - 1)
            out.append({head, lineCount - 1});
}

} // namespace

// With equal starts the longer region comes first: 0-4 precedes 0-2.
void CodeStructure::sortRegions(QList<FoldRegion>& regions) {
    std::stable_sort(regions.begin(), regions.end(), [](const FoldRegion& a, const FoldRegion& b) {
        return a.startLine != b.startLine ? a.startLine < b.startLine : a.endLine > b.endLine;
    });
}

std::optional<FoldRegion> CodeStructure::innermostRegion(const QList<FoldRegion>& sortedRegions, qsizetype line) {
    std::optional<FoldRegion> best;
    for (const FoldRegion& region : sortedRegions)
        if (region.startLine <= line && region.endLine >= line &&
            (!best || region.endLine - region.startLine < best->endLine - best->startLine))
            best = region;
    return best;
}

QList<FoldRegion> CodeStructure::folds(const QString& text, const Language& language, const QList<SyntaxSpan>& spans) {
    QList<FoldRegion> regions;
    if (text.size() > maximumLength)
        return regions;
    const LanguageTraits& traits = language.traits;
    if (traits.foldsBraces)
        braceRegions(text, spans, regions);
    if (traits.foldsIndentation || traits.foldsHeadings) {
        const LineIndex index(text);
        if (traits.foldsIndentation)
            indentationRegions(text, index, regions);
        if (traits.foldsHeadings)
            headingRegions(text, index, regions);
    }
    sortRegions(regions);
    return regions;
}
