/*
 * Renders a text as numbered lines with folded blocks collapsed, in one pass that moves a cursor
 * through the sorted regions alongside the line index.
 */
#include "structure/CodeStructure.h"

QString CodeStructure::projection(const QString& text, const QList<FoldRegion>& regions) {
    QList<FoldRegion> sorted = regions;
    sortRegions(sorted);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    const qsizetype lineCount = lines.size();
    QString out;
    out.reserve(text.size() + lineCount * 8);
    qsizetype cursor = 0;
    for (qsizetype i = 0; i < lineCount;) {
        // Regions starting above this line lie inside or across one already folded, or were
        // passed over; they are never folded.
        while (cursor < sorted.size() && sorted[cursor].startLine < i)
            ++cursor;
        if (i > 0)
            out += QLatin1Char('\n');
        out += QString::number(i + 1);
        out += QLatin1StringView("  ");
        out += lines[i];
        // A region folds only if it ends below its first line and within the text.
        if (cursor < sorted.size() && sorted[cursor].startLine == i && sorted[cursor].endLine < lineCount &&
            sorted[cursor].endLine > i) {
            const qsizetype end = sorted[cursor].endLine;
            out += QStringLiteral("  \u2026 [");
            out += QString::number(end - i);
            out += QLatin1StringView(" lines folded]");
            ++cursor;
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}
