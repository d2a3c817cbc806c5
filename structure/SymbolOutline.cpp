/*
 * Collects the names of an outline by running each pattern of the language's family over only the
 * ranges its searchRanges returns. All patterns share one set of taken ranges, which drops
 * repeats, and one list, which is sorted by position at the end because each pattern starts again
 * from the top of the text.
 */
#include "platform/Regex.h"
#include "structure/CodeStructure.h"
#include "structure/OutlinePattern.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace {

// Control words that pattern 4 takes for function names ("else if (x) {").
bool isExcludedName(QStringView name) {
    static constexpr std::array<QLatin1StringView, 8> excluded{
        QLatin1StringView("if"),    QLatin1StringView("while"),  QLatin1StringView("for"),
        QLatin1StringView("switch"), QLatin1StringView("catch"), QLatin1StringView("return"),
        QLatin1StringView("sizeof"), QLatin1StringView("else")};
    // The longest excluded words have six characters.
    if (name.size() > 6)
        return false;
    return std::find(excluded.begin(), excluded.end(), name) != excluded.end();
}

} // namespace

QList<CodeSymbol> CodeStructure::symbols(const QString& text, const Language& language) {
    QList<CodeSymbol> found;
    if (text.size() > maximumLength)
        return found;
    // Ranges already taken, as location << 32 | length: the same result as comparing with
    // every symbol so far, without the quadratic cost on outlines of many thousand names.
    QSet<quint64> taken;
    for (const OutlinePattern& pattern : OutlinePattern::patterns(language.traits.outline)) {
        if (!pattern.regex.ok())
            continue;
        for (const TextRange& range : pattern.searchRanges(text)) {
            for (const Regex::Match& match : pattern.regex->matches(text, range)) {
                // A run of modifiers without a declaration matches with group 1 unset, so there is
                // no name to take.
                if (!match.participated(1))
                    continue;
                const TextRange nameRange = match.groups[1];
                const QStringView name = QStringView(text).mid(nameRange.location, nameRange.length);
                if (isExcludedName(name))
                    continue;
                // The shift applies before the or: location 5 and length 3 give 5 * 2^32 + 3.
                const quint64 key = quint64(nameRange.location) << 32 | quint64(nameRange.length);
                if (taken.contains(key))
                    continue;
                taken.insert(key);
                found.append({name.toString(), nameRange});
            }
        }
    }
    // Names with the same start but different lengths keep the order of the patterns.
    std::stable_sort(found.begin(), found.end(), [](const CodeSymbol& a, const CodeSymbol& b) {
        return a.range.location < b.range.location;
    });
    return found;
}
