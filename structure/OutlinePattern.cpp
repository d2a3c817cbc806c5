#include "structure/OutlinePattern.h"

#include <QStringList>
#include <QStringView>
#include <array>

namespace {

constexpr std::array<const char*, 16> modifiers{"public", "private", "protected", "internal", "fileprivate", "open",
                                                "static", "async",  "export",    "final",    "abstract",    "unsafe",
                                                "pub",    "override", "virtual", "inline"};
constexpr std::array<const char*, 16> declarationKeywords{"func",   "function", "def",      "class",     "struct", "enum",
                                                          "protocol", "interface", "trait", "impl",      "module", "namespace",
                                                          "record", "type",     "sub",      "fn"};

QString alternation(const auto& words) {
    QStringList list;
    for (const char* word : words)
        list.append(QLatin1StringView(word));
    return list.join(QLatin1Char('|'));
}

// The patterns below find exactly the names the plain outline patterns find; they differ only
// where that saves ICU from trying the same failing run again:
// - leading blanks are taken possessively (what follows them never begins with a blank);
// - a run of modifiers not followed by a declaration keyword is consumed as a match without a
//   name, instead of being re-walked from every line start inside it;
// - the SQL pattern takes only the blanks of the statement's own line, because a run of blank
//   lines before it leads to the same name from any of its line starts.
QList<OutlinePattern> defaultPatterns() {
    const QString mods = alternation(modifiers);
    const QString keywords = alternation(declarationKeywords);
    QList<OutlinePattern> patterns;
    patterns.append({QStringLiteral(R"((?m)^[ \t]*+(?:(?:(?:%1)\s+)*+(?:%2)\s+([\w.$:]+)|(?:(?:%1)\s+)++))")
                         .arg(mods, keywords),
                     {}, 0, true});
    patterns.append({QStringLiteral(R"((?m)^[ \t]*+(?:@[ \t]*)?(?:@interface|@implementation|@protocol)[ \t]+([\w.]+))"),
                     QLatin1StringView("@")});
    patterns.append({QStringLiteral(R"((?m)^[ \t]*+[-+][ \t]*\([^\n)]+\)[ \t]*([\w:]+))"), QLatin1StringView("-+"), 0,
                     false, u'('});
    patterns.append(
        {QStringLiteral(
             R"((?m)^[ \t]*+(?:[\w:*&<>\[\],]++[ \t]++)+([A-Za-z_]\w*)[ \t]*\([^;{}\n]*\)[ \t]*(?:const\s*)?(?:\{|$))"),
         QLatin1StringView("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_:*&<>[],"), 0, false, u'('});
    patterns.append(
        {QStringLiteral(
             R"((?m)^[ \t]*+(?:const|let|var)\s+(\w+)\s*=\s*(?:async\s+)?(?:function\b|\([^\n]*\)\s*=>|\w+\s*=>))"),
         QLatin1StringView("clv"), 6});
    return patterns;
}

// A guard against backtracking nobody foresaw, in ICU's own steps (a count of its work, the same
// on every machine, very roughly a millisecond each): every pattern here does a bounded amount of
// work per character, and a search range of rangeSplitLength stays far below this allowance.
constexpr int searchStepLimit = 1000;
constexpr qsizetype rangeSplitLength = 65536;

QList<OutlinePattern> compiled(QList<OutlinePattern> patterns) {
    Regex::Options options;
    options.timeLimit = searchStepLimit;
    for (OutlinePattern& pattern : patterns)
        pattern.regex = Regex::compile(pattern.source, options);
    return patterns;
}

bool isLineTerminatorButLF(char16_t c) {
    return c == 0x0B || c == 0x0C || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Every character ICU's \s might match, and more: all of non-ASCII counts.
bool maybeWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x0B || c == 0x0C || c == u'\r' || c >= 0x80;
}

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDeclarationWord(QStringView word) {
    if (word.size() < 2 || word.size() > 11)
        return false;
    for (const char* candidate : modifiers)
        if (word == QLatin1StringView(candidate))
            return true;
    for (const char* candidate : declarationKeywords)
        if (word == QLatin1StringView(candidate))
            return true;
    return false;
}

// Modifiers and keywords are followed by white space in a match, so they stand as whole words.
bool beginsWithDeclarationWord(const char16_t* line, qsizetype length) {
    qsizetype end = 0;
    while (end < length && isAsciiLetter(line[end]))
        ++end;
    return (end == length || maybeWhiteSpace(line[end])) && isDeclarationWord(QStringView(line, end));
}

bool endsWithDeclarationWord(const char16_t* line, qsizetype length) {
    qsizetype end = length;
    while (end > 0 && maybeWhiteSpace(line[end - 1]))
        --end;
    qsizetype start = end;
    while (start > 0 && isAsciiLetter(line[start - 1]))
        --start;
    return isDeclarationWord(QStringView(line + start, end - start));
}

} // namespace

const QList<OutlinePattern>& OutlinePattern::patterns(LanguageTraits::Outline family) {
    static const QList<OutlinePattern> declarations = compiled(defaultPatterns());
    static const QList<OutlinePattern> headings = compiled(
        {{QStringLiteral(R"((?m)^#{1,6}[ \t]+([^\n]+))"), QLatin1StringView("#")}});
    static const QList<OutlinePattern> tags = compiled(
        {{QStringLiteral(R"(<([A-Za-z][\w:.-]*)\b[^>]*>)"), {}, 0, false, 0, u'>'}});
    static const QList<OutlinePattern> sql = compiled(
        {{QStringLiteral(R"((?im)^[^\S\n\x{0B}\f\r\x{85}\x{2028}\x{2029}]*+create\s+(?:or\s+replace\s+)?)"
                         R"((?:table|view|function|procedure|trigger)\s+([\w.]+))"),
          QLatin1StringView("cC"), 6}});
    switch (family) {
    case LanguageTraits::Outline::headings:
        return headings;
    case LanguageTraits::Outline::tags:
        return tags;
    case LanguageTraits::Outline::sql:
        return sql;
    case LanguageTraits::Outline::declarations:
        break;
    }
    return declarations;
}

QList<TextRange> OutlinePattern::searchRanges(const QString& text) const {
    QList<TextRange> ranges;
    const qsizetype n = text.size();
    if (closing != 0) {
        // Every match ends with `closing`, so none starts after the last one; searching past it
        // would only retry each opening against the rest of the text.
        const qsizetype last = text.lastIndexOf(QChar(closing));
        if (last >= 0)
            ranges.append({0, last + 1});
        return ranges;
    }
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype rangeStart = -1;
    qsizetype rangeEnd = 0;
    int linesLeft = 0;      // non-blank lines the last candidate's match may still run onto
    bool chainOpen = false; // the last non-blank line ended in a modifier or keyword
    for (qsizetype lineStart = 0;;) {
        qsizetype i = lineStart;
        while (i < n && (s[i] == u' ' || s[i] == u'\t'))
            ++i;
        bool otherTerminator = false;
        bool blank = true;
        bool holdsRequired = onStartLine == 0;
        qsizetype lineEnd = i;
        for (; lineEnd < n && s[lineEnd] != u'\n'; ++lineEnd) {
            const char16_t c = s[lineEnd];
            if (isLineTerminatorButLF(c))
                otherTerminator = true;
            if (!maybeWhiteSpace(c))
                blank = false;
            if (c == onStartLine)
                holdsRequired = true;
        }
        // ICU also starts lines after CR, VT, FF, NEL and the Unicode separators, so a line
        // holding one is searched whatever it begins with.
        bool candidate = otherTerminator;
        if (!candidate && holdsRequired && i < lineEnd) {
            if (s[i] >= 0x80)
                candidate = true;
            else if (chainsDeclarationWords)
                candidate = beginsWithDeclarationWord(s + i, lineEnd - i);
            else
                candidate = firstCharacters.contains(QLatin1Char(char(s[i])));
        }
        const bool reached = rangeStart >= 0 && (linesLeft > 0 || chainOpen);
        if (candidate && !reached && rangeStart >= 0 && lineStart - rangeStart >= rangeSplitLength) {
            // No match from the lines before reaches this one: a fresh range keeps each
            // search's work, and so its step allowance, proportionate.
            ranges.append({rangeStart, rangeEnd - rangeStart});
            rangeStart = -1;
        }
        if (candidate || reached) {
            if (rangeStart < 0)
                rangeStart = lineStart;
            rangeEnd = lineEnd;
            if (candidate)
                linesLeft = tokenLines;
            else if (!blank && linesLeft > 0)
                --linesLeft;
            if (chainsDeclarationWords && !blank)
                chainOpen = endsWithDeclarationWord(s + lineStart, lineEnd - lineStart);
        } else if (rangeStart >= 0) {
            ranges.append({rangeStart, rangeEnd - rangeStart});
            rangeStart = -1;
            linesLeft = 0;
            chainOpen = false;
        }
        if (lineEnd >= n)
            break;
        lineStart = lineEnd + 1;
    }
    if (rangeStart >= 0)
        ranges.append({rangeStart, rangeEnd - rangeStart});
    return ranges;
}
