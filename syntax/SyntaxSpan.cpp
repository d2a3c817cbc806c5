/*
 * Carries known spans over an edit, so that they fit the new text without being computed again.
 */
#include "syntax/SyntaxSpan.h"

QList<SyntaxSpan> SyntaxSpan::shifted(const QList<SyntaxSpan>& spans, const TextEdit& edit) {
    if (edit.removed == 0 && edit.added == 0)
        return spans;
    const qsizetype from = edit.position;
    const qsizetype to = edit.position + edit.removed;
    QList<SyntaxSpan> result;
    result.reserve(spans.size() + 1);
    for (const SyntaxSpan& span : spans) {
        const qsizetype start = span.range.location;
        const qsizetype end = span.range.end();
        if (end <= from) {
            result.append(span);
        } else if (start >= to) {
            result.append({{start + edit.delta(), span.range.length}, span.token});
        } else {
            // Replacing 2 units at 4 by 5 cuts a span over 2 to 8 into 2 to 4 and 9 to 11; a pure
            // insertion inside a span splits it the same way.
            if (start < from)
                result.append({{start, from - start}, span.token});
            if (end > to)
                result.append({{from + edit.added, end - to}, span.token});
        }
    }
    return result;
}
