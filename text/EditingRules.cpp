/*
 * Computes editing results from a text and a caret, keeping nothing between calls, so they may
 * come in any order. Return and Tab look up the start of the caret's line in a LineIndex built for
 * that lookup, then read the indentation or the column from there. Completion first finds the
 * fragment before the caret, then gathers document words and keywords, and finally filters, sorts
 * and cuts them in one place, so the gathering steps may hand over repeats and words that do not
 * fit.
 */
#include "text/EditingRules.h"

#include "platform/Regex.h"
#include "text/Graphemes.h"
#include "text/LineIndex.h"

#include <QSet>
#include <algorithm>

namespace {

bool isIndentChar(QChar c) { return c == u' ' || c == u'\t'; }

// Spaces, tabs and the other space separators.
bool isBlank(char32_t c) { return c == U'\t' || QChar::category(c) == QChar::Separator_Space; }

// Wider than continuesWord(): marks count too, so a letter followed by its combining mark stays
// within one fragment.
bool isWordScalar(char32_t c) {
    if (c == U'_')
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// The scalar starting at `at` or ending at `end`, and how many units it takes.
char32_t scalarAt(QStringView text, qsizetype at, qsizetype& units) {
    // `at` must lie inside the text. An unpaired surrogate comes back as itself, one unit long, so
    // callers that step by `units` still advance.
    units = 1;
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    }
    return text[at].unicode();
}

// Needs `end` of at least 1, as the unit before it is read unconditionally.
char32_t scalarBefore(QStringView text, qsizetype end, qsizetype& units) {
    units = 1;
    if (text[end - 1].isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(text[end - 2], text[end - 1]);
    }
    return text[end - 1].unicode();
}

// The classes of the document word pattern, [\p{L}_][\p{L}\p{N}_]*.
bool continuesWord(char32_t c) { return c == U'_' || QChar::isLetterOrNumber(c); }
bool beginsWord(char32_t c) { return c == U'_' || QChar::isLetter(c); }

// The document words that begin with `partial`, found from where `partial` occurs rather than by
// listing every word of the text. A run of word characters holds exactly one word, from its first
// letter or underscore to the run's end, so each run around an occurrence is looked at once.
QStringList wordsBeginningWith(QStringView text, QStringView partial) {
    QStringList words;
    qsizetype units = 0;
    for (qsizetype found = text.indexOf(partial); found >= 0;) {
        qsizetype start = found;
        while (start > 0 && continuesWord(scalarBefore(text, start, units)))
            start -= units;
        qsizetype end = found;
        while (end < text.size() && continuesWord(scalarAt(text, end, units)))
            end += units;
        // Leading digits continue a run but cannot begin a word: for "foo" in "2fooBar" the run is
        // 0 to 7 and the word starts at 1, giving "fooBar".
        qsizetype word = start;
        while (word < end && !beginsWord(scalarAt(text, word, units)))
            word += units;
        const QStringView candidate = text.sliced(word, end - word);
        // An occurrence inside a word fails here, as "bar" does in "foobar".
        if (word < end && candidate.startsWith(partial))
            words.append(candidate.toString());
        // `end` skips the rest of the run; `found + 1` guarantees progress when the occurrence
        // starts with a character outside any run, where `end` equals `found`.
        found = text.indexOf(partial, std::max(end, found + 1));
    }
    return words;
}

QString trimmedBlanks(const QString& text) {
    const QList<uint> scalars = text.toUcs4();
    qsizetype first = 0, last = scalars.size();
    while (first < last && isBlank(scalars[first]))
        ++first;
    while (last > first && isBlank(scalars[last - 1]))
        --last;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()) + first, last - first);
}

qsizetype lineStart(const QString& text, qsizetype caret) {
    const LineIndex index(text);
    return index.starts[index.line(caret)];
}

// Code-point order: QString's operator< orders by UTF-16 unit, which puts supplementary
// characters before U+E000..U+FFFF.
bool codePointLess(const QString& a, const QString& b) {
    const QList<uint> x = a.toUcs4(), y = b.toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

} // namespace

QString EditingRules::newlineInsertion(const QString& text, qsizetype caret, const EditingStyle& style) {
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const QString prefix = text.mid(lineStart(text, caret), caret - lineStart(text, caret));
    qsizetype indentLength = 0;
    while (indentLength < prefix.size() && isIndentChar(prefix[indentLength]))
        ++indentLength;
    QString indent = prefix.left(indentLength);
    const QString trimmed = trimmedBlanks(prefix);
    // Blanks after the brace do not hide it: at the end of "    if (x) {  " the result is a line
    // feed and 8 spaces. Text after the caret plays no part.
    if (trimmed.endsWith(u'{') || (style.indentAfterColon && trimmed.endsWith(u':')))
        indent += QString(indentWidth, u' ');
    return u'\n' + indent;
}

QString EditingRules::tabInsertion(const QString& text, qsizetype caret, const EditingStyle& style) {
    if (style.hardTabs)
        return QStringLiteral("\t");
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype column = caret - lineStart(text, caret);
    // Column 6 gives 2 spaces and column 8 gives 4, so at least one space is inserted.
    return QString(indentWidth - column % indentWidth, u' ');
}

TextRange EditingRules::partialWordRange(const QString& text, qsizetype caret) {
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    qsizetype start = caret;
    while (start > 0) {
        qsizetype previous = start - 1;
        char32_t c = text[previous].unicode();
        // A surrogate pair is judged as one character and stepped over whole, so the range cannot
        // start in its middle.
        if (text[previous].isLowSurrogate() && previous > 0 && text[previous - 1].isHighSurrogate()) {
            --previous;
            c = QChar::surrogateToUcs4(text[previous], text[previous + 1]);
        }
        if (!isWordScalar(c))
            break;
        start = previous;
    }
    return {start, caret - start};
}

QStringList EditingRules::completions(const QString& text, TextRange partialRange, const EditingStyle& style) {
    // Unlike the caret functions, this refuses a bad range instead of clamping it; an empty
    // fragment offers nothing.
    if (partialRange.location < 0 || partialRange.length < 1 || partialRange.end() > text.size())
        return {};
    const QString partial = text.mid(partialRange.location, partialRange.length);
    const bool foldCase = style.ignoresCase;
    QStringList candidates;
    // wordsBeginningWith() searches by exact case and would miss "Foo" for "fo", so here every
    // word is listed and the filter below decides.
    if (foldCase) {
        const Result<Regex> words = Regex::compile(QStringLiteral("[\\p{L}_][\\p{L}\\p{N}_]*"));
        if (!words.ok())
            return {};
        for (const Regex::Match& match : words->matches(text))
            candidates.append(text.mid(match.range().location, match.range().length));
    } else {
        // Case decides: only the places where the fragment occurs can hold a candidate.
        candidates = wordsBeginningWith(text, partial);
    }
    // "@" is not a word character, so after "@in" the fragment is only "in"; the keyword
    // "@interface" must lose its "@" to match it. Without the "@" in the text it stays whole and
    // is filtered out.
    const bool afterAt = partialRange.location > 0 && text[partialRange.location - 1] == u'@';
    for (const QString& keyword : style.keywords)
        candidates.append(afterAt && keyword.startsWith(u'@') ? keyword.mid(1) : keyword);

    const QString lowerPartial = partial.toLower();
    QSet<QString> seen;
    QStringList kept;
    for (const QString& candidate : std::as_const(candidates)) {
        const bool extends = foldCase ? candidate.toLower().startsWith(lowerPartial) : candidate.startsWith(partial);
        // Both tests are by exact case even when matching ignores it: for "select", "SELECT" is
        // still offered, and "Foo" and "foo" count as two candidates.
        if (extends && candidate != partial && !seen.contains(candidate)) {
            seen.insert(candidate);
            kept.append(candidate);
        }
    }
    // Sorted before the cut, so the limit keeps the first candidates in code-point order rather
    // than the first found.
    std::sort(kept.begin(), kept.end(), codePointLess);
    return kept.mid(0, maxCompletions);
}

QStringList EditingRules::completionsAt(const QString& text, qsizetype caret, const EditingStyle& style) {
    return completions(text, partialWordRange(text, caret), style);
}

bool EditingRules::isWordKey(const QString& typed) {
    if (typed.isEmpty())
        return false;
    // The limit of 1 lets counting stop at the second cluster. One cluster may still hold several
    // scalars, such as a letter and its mark, so each is checked below.
    if (Graphemes::count(typed, 1) != 1)
        return false;
    const QList<uint> scalars = typed.toUcs4();
    return std::all_of(scalars.begin(), scalars.end(), [](uint c) { return isWordScalar(c); });
}
