/*
 * Chooses an index into a match list by binary search against the selection, which relies on the
 * list being ordered and free of overlaps. No state is kept between calls: the caller says whether
 * a find is repeated. An empty list gives -1.
 */
#include "text/SearchStep.h"

#include <algorithm>

QString SearchStep::key(const QString& query, bool matchCase, bool regex) {
    return query + QLatin1Char('|') + QLatin1Char(matchCase ? '1' : '0') + QLatin1Char('|') +
           QLatin1Char(regex ? '1' : '0');
}

qsizetype SearchStep::found(const QList<Regex::Match>& matches, TextRange selection, bool forward,
                            bool repeated) {
    if (matches.isEmpty())
        return -1;
    // An empty match at 4 with an empty selection at 4 passes the forward location test below, so
    // without this a repeated find would stay there.
    const auto candidate = [&](qsizetype i) { return !repeated || matches[i].range() != selection; };
    const qsizetype count = matches.size();
    if (forward) {
        // Locations only grow, so the first match past the selection's end is found by halving.
        const auto past =
            std::partition_point(matches.cbegin(), matches.cend(), [&](const Regex::Match& match) {
                return match.range().location < selection.end();
            });
        for (qsizetype i = past - matches.cbegin(); i < count; ++i)
            if (candidate(i))
                return i;
        for (qsizetype i = 0; i < count; ++i)
            if (candidate(i))
                return i;
        return 0;
    }
    // Non-overlapping matches also have growing ends.
    const auto before =
        std::partition_point(matches.cbegin(), matches.cend(), [&](const Regex::Match& match) {
            return match.range().end() <= selection.location;
        });
    // With matches 0-2 and 4-6 and 4-6 selected, one match ends by 4, so the scan starts at index
    // 0.
    for (qsizetype i = (before - matches.cbegin()) - 1; i >= 0; --i)
        if (candidate(i))
            return i;
    for (qsizetype i = count - 1; i >= 0; --i)
        if (candidate(i))
            return i;
    return count - 1;
}

qsizetype SearchStep::replaceTarget(const QList<Regex::Match>& matches, TextRange selection) {
    if (matches.isEmpty())
        return -1;
    const auto from = std::partition_point(matches.cbegin(), matches.cend(), [&](const Regex::Match& match) {
        return match.range().location < selection.location;
    });
    for (auto match = from; match != matches.cend() && match->range().location == selection.location; ++match)
        if (match->range() == selection)
            return match - matches.cbegin();
    // Matches at 2 and 8: a selection starting at 5 gives index 1, one starting at 9 wraps to 0.
    return from != matches.cend() ? from - matches.cbegin() : 0;
}
