/*
 * Checks counting and cutting text by grapheme clusters instead of UTF-16 units. The rows cover
 * sequences where the two differ: line endings, combining marks, joined emoji, flags and Hangul.
 * Counting can stop early at a limit, and validation of custom language definitions is tested with
 * names on both sides of its limit.
 */
#include "syntax/CustomLanguage.h"
#include "text/Graphemes.h"
#include "syntax/Language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// User-perceived characters: one count for the status line, definition limits and detection.
class GraphemesTest : public QObject {
    Q_OBJECT
private slots:
    void count_data();
    void count();
    void countStopsPastTheLimit();
    void prefix_data();
    void prefix();
};

void GraphemesTest::count_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("clusters");
    QTest::newRow("empty") << QString() << qsizetype(0);
    QTest::newRow("ascii") << "hello" << qsizetype(5);
    QTest::newRow("crlf is one") << "a\r\nb" << qsizetype(3);
    QTest::newRow("lone cr and lf") << "\n\r" << qsizetype(2);
    QTest::newRow("latin-1 letters") << QString::fromUtf8("héllo") << qsizetype(5);
    QTest::newRow("astral emoji") << QString::fromUtf8("😀") << qsizetype(1);
    QTest::newRow("combining mark") << QString::fromUtf8("e\u0301x") << qsizetype(2);
    // A mark cannot attach to a line ending, so it forms a cluster of its own.
    QTest::newRow("combining mark after crlf") << QString::fromUtf8("\r\n\u0301") << qsizetype(2);
    QTest::newRow("family with joiners") << QString::fromUtf8("👨‍👩‍👧") << qsizetype(1);
    QTest::newRow("emoji then flag") << QString::fromUtf8("👧🇫🇷") << qsizetype(2);
    QTest::newRow("two flags") << QString::fromUtf8("🇫🇷🇩🇪") << qsizetype(2);
    // Regional indicators pair from the left: the first two make a flag and the third stands
    // alone.
    QTest::newRow("three regional indicators") << QString::fromUtf8("🇫🇷🇩") << qsizetype(2);
    QTest::newRow("skin tone modifier") << QString::fromUtf8("👍🏽x") << qsizetype(2);
    // A leading consonant, a vowel and a trailing consonant join into one syllable.
    QTest::newRow("hangul jamo syllable") << QString::fromUtf8("\u1100\u1161\u11A8") << qsizetype(1);
}

void GraphemesTest::count() {
    QFETCH(QString, text);
    QFETCH(qsizetype, clusters);
    QCOMPARE(Graphemes::count(text), clusters);
    // A limit equal to the count must not change the result, including 0 for empty text.
    QCOMPARE(Graphemes::count(text, clusters), clusters);
}

void GraphemesTest::countStopsPastTheLimit() {
    const QString flags = QString::fromUtf8("🇫🇷").repeated(100);
    // Past the limit the result is the limit plus one, which tells the caller "too many" without
    // giving the real total of 100.
    QCOMPARE(Graphemes::count(flags, 3), qsizetype(4));
    QCOMPARE(Graphemes::count(QString(1000, u'x'), 10), qsizetype(11));

    // A definition name at the limit in clusters but far over it in code units is accepted.
    QJsonObject definition{{"name", QString::fromUtf8("👧🇫🇷").repeated(40)}, {"extensions", QJsonArray{"zz"}},
                           {"keywords", QJsonArray{"if"}}};
    // Each repeat is two clusters but six UTF-16 units, so 40 repeats make 80 clusters in 240
    // units.
    QVERIFY(CustomLanguage::validated(QJsonDocument(definition).toJson()).ok());
    // The added letter makes 81 clusters, one too many.
    definition["name"] = QString::fromUtf8("👧🇫🇷").repeated(40) + "x";
    QVERIFY(!CustomLanguage::validated(QJsonDocument(definition).toJson()).ok());
}

void GraphemesTest::prefix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("n");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << "abcdef" << qsizetype(3) << "abc";
    // The number counts clusters: two of them are three UTF-16 units here, and the line ending is
    // not split.
    QTest::newRow("crlf kept whole") << "a\r\nb" << qsizetype(2) << "a\r\n";
    QTest::newRow("flag kept whole") << QString::fromUtf8("👧🇫🇷x") << qsizetype(2) << QString::fromUtf8("👧🇫🇷");
    QTest::newRow("mark stays with its letter") << QString::fromUtf8("ae\u0301b") << qsizetype(2) << QString::fromUtf8("ae\u0301");
    QTest::newRow("longer than the text") << "ab" << qsizetype(5) << "ab";
    QTest::newRow("none") << "ab" << qsizetype(0) << "";
}

void GraphemesTest::prefix() {
    QFETCH(QString, text);
    QFETCH(qsizetype, n);
    QFETCH(QString, expected);
    QCOMPARE(Graphemes::prefix(text, n), expected);
}

QTEST_GUILESS_MAIN(GraphemesTest)
#include "tst_Graphemes.moc"
