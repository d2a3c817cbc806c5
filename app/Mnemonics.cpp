/*
 * Gives the titles of one menu distinct keyboard letters and reads such markup back. For each
 * title in turn, assign takes the best-ranked position whose letter is still free, and escaped
 * writes the mark there. plain and key parse the same markup, so all of them must agree that "&&"
 * is a literal "&".
 */
#include "app/Mnemonics.h"

#include <QHash>
#include <QSet>

namespace {
// Letters that desktop menus use by habit where the first free initial would differ.
QChar conventional(const QString& title) {
    // Titles must match in full, and the letter's case matters: "A" finds the capital in "Select
    // All", at index 7.
    static const QHash<QString, QChar> letters{
        {QStringLiteral("Cut"), u't'},
        {QStringLiteral("Select All"), u'A'},
        {QStringLiteral("Go to Symbol\u2026"), u'S'},
        {QStringLiteral("Show Next Tab"), u'N'},
        {QStringLiteral("Zoom In"), u'I'},
        {QStringLiteral("Syntax"), u'y'},
    };
    // An unlisted title yields a null QChar, which candidates() tests for.
    return letters.value(title);
}

bool usable(QChar c) { return c.isLetterOrNumber(); }

// Positions worth marking, best first: the conventional letter, word initials, then the rest.
QList<qsizetype> candidates(const QString& title) {
    // Positions may repeat, harmlessly, since a letter refused once is refused again. "Zoom In"
    // gives 5, then 0 and 5, then 0, 1, 2, 3, 5, 6.
    QList<qsizetype> positions;
    if (const QChar letter = conventional(title); !letter.isNull())
        if (const qsizetype at = title.indexOf(letter); at >= 0)
            positions.append(at);
    for (qsizetype i = 0; i < title.size(); ++i)
        if (usable(title[i]) && (i == 0 || !title[i - 1].isLetterOrNumber()))
            positions.append(i);
    for (qsizetype i = 0; i < title.size(); ++i)
        if (usable(title[i]))
            positions.append(i);
    return positions;
}

// A markAt of -1 equals no index, so nothing is marked.
QString escaped(const QString& title, qsizetype markAt) {
    QString result;
    result.reserve(title.size() + 4);
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (i == markAt)
            result += u'&';
        result += title[i];
        if (title[i] == u'&')
            result += u'&';
    }
    return result;
}
} // namespace

QString Mnemonics::plain(const QString& marked) {
    QString result;
    result.reserve(marked.size());
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] != u'&') {
            result += marked[i];
        } else if (i + 1 < marked.size() && marked[i + 1] == u'&') {
            result += u'&';
            ++i;
        }
    }
    return result;
}

// Stops one short of the end, as a trailing "&" has no letter after it.
QChar Mnemonics::key(const QString& marked) {
    for (qsizetype i = 0; i + 1 < marked.size(); ++i) {
        if (marked[i] != u'&')
            continue;
        if (marked[i + 1] != u'&')
            return marked[i + 1].toLower();
        // Skips the second half of "&&", which would otherwise seem to mark the next letter.
        ++i;
    }
    return {};
}

// Earlier titles win: "Cut", "Copy", "Close" become "Cu&t", "&Copy", "C&lose".
QStringList Mnemonics::assign(const QStringList& titles) {
    QSet<QChar> used;
    QStringList result;
    result.reserve(titles.size());
    for (const QString& title : titles) {
        qsizetype markAt = -1;
        for (const qsizetype at : candidates(title)) {
            if (!used.contains(title[at].toLower())) {
                markAt = at;
                used.insert(title[at].toLower());
                break;
            }
        }
        result.append(escaped(title, markAt));
    }
    return result;
}
