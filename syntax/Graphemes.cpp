/*
 * Steps through Unicode grapheme boundaries from the start of the text, stopping early once the
 * answer is known.
 */
#include "syntax/Graphemes.h"

#include <QTextBoundaryFinder>

qsizetype Graphemes::count(const QString& text, qsizetype limit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype clusters = 0;
    // With a limit of 3, a text of 10 clusters stops at 4, enough to show it is over.
    while (clusters <= limit && finder.toNextBoundary() != -1)
        ++clusters;
    return clusters;
}

QString Graphemes::prefix(const QString& text, qsizetype n) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype clusters = 0; clusters < n; ++clusters) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        end = next;
    }
    return text.left(end);
}
