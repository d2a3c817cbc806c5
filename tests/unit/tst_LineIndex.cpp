/*
 * Checks the index of line starts that turns a text offset into a line number. Offsets count
 * UTF-16 units, lines count from 0, and only a line feed ends a line. Fixed rows cover the edge
 * cases, a large random text is compared with a simple loop, and a long run of random edits checks
 * that updating an index in place gives the same starts as building it anew.
 */
#include "text/LineIndex.h"

#include <QRandomGenerator>
#include <QTest>

class TestLineIndex : public QObject {
    Q_OBJECT
private slots:
    void starts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("starts");
        QTest::newRow("empty") << "" << QList<qint64>{0};
        QTest::newRow("final line feed gives an empty last line") << "a\n" << QList<qint64>{0, 2};
        QTest::newRow("two line feeds") << "\n\n" << QList<qint64>{0, 1, 2};
        QTest::newRow("carriage return is ordinary") << "a\r\nb" << QList<qint64>{0, 3};
        QTest::newRow("other separators are ordinary") << "a\u2028b\u2029c\u0085d" << QList<qint64>{0};
        QTest::newRow("astral character counts two") << "\U0001F600\nx" << QList<qint64>{0, 3};
        // Line feeds stand at 31, 32, 62 and 103. The first two are the last unit of one 32-unit
        // block and the first of the next, where a search by blocks could go wrong.
        QTest::newRow("line feeds around 32-unit blocks")
            << QString(31, u'a') + "\n\n" + QString(29, u'b') + "\n" + QString(40, u'c') + "\n"
            << QList<qint64>{0, 32, 33, 63, 104};
    }
    void starts() {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, starts);
        QCOMPARE(LineIndex(text).starts, starts);
        QCOMPARE(LineIndex(text).lineCount(), starts.size());
    }

    void line_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qsizetype>("line");
        QTest::newRow("empty text, any offset") << "" << qint64(7) << qsizetype(0);
        QTest::newRow("before the line feed") << "a\n" << qint64(1) << qsizetype(0);
        QTest::newRow("end after a final line feed") << "a\n" << qint64(2) << qsizetype(1);
        QTest::newRow("line feed belongs to its line") << "ab\ncd\nef" << qint64(5) << qsizetype(1);
        QTest::newRow("just after a line feed") << "ab\ncd\nef" << qint64(6) << qsizetype(2);
        QTest::newRow("far beyond the end") << "abc\ndef\nx" << qint64(1000) << qsizetype(2);
        QTest::newRow("negative") << "abc\ndef\nx" << qint64(-5) << qsizetype(0);
    }
    void line() {
        QFETCH(QString, text);
        QFETCH(qint64, offset);
        QFETCH(qsizetype, line);
        QCOMPARE(LineIndex(text).line(offset), line);
    }

    void largeRandomTextMatchesAPlainWalk() {
        // The fixed seed gives the same text on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        QString text;
        for (int i = 0; i < 200000; ++i)
            text +=
                random.bounded(6) == 0 ? QChar(u'\n') : QChar(char16_t(u'a' + random.bounded(3) * 0x1000));
        QList<qint64> expected{0};
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\n')
                expected.append(i + 1);
        const LineIndex index(text);
        QCOMPARE(index.starts, expected);
        for (int i = 0; i < 1000; ++i) {
            // Runs from -5 to four past the text's length, so both kinds of outside offset occur.
            const qint64 offset = random.bounded(text.size() + 10) - 5;
            const auto after = std::upper_bound(expected.begin(), expected.end(), offset);
            // The line is the one before the first start that lies after the offset. A negative
            // offset has no start before it, giving -1, which is raised to 0.
            QCOMPARE(index.line(offset), qMax<qsizetype>(0, after - expected.begin() - 1));
        }
    }

    // Every kind of edit (line feeds removed, added, moved; at either end) against a fresh index.
    void replaceFollowsEdits() {
        QRandomGenerator random(11);
        QString text = QStringLiteral("one\ntwo\n\nthree");
        LineIndex index(text);
        const QString pieces[] = {QString(), QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("a\nb\n"),
                                  QStringLiteral("\n\n\n")};
        for (int step = 0; step < 2000; ++step) {
            // The upper bound is exclusive, so adding one lets an edit fall at the very end of the
            // text.
            const qsizetype from = random.bounded(int(text.size() + 1));
            // At most six units are removed, and never more than remain after the edit's start.
            const qsizetype removed = random.bounded(int(std::min<qsizetype>(text.size() - from, 6) + 1));
            const QString& inserted = pieces[random.bounded(5)];
            text.replace(from, removed, inserted);
            index.replace(from, removed, inserted);
            // Compared after each step because the index is carried along: a wrong start would
            // otherwise spread into later edits and hide where it arose.
            QCOMPARE(index.starts, LineIndex(text).starts);
        }
    }
};

QTEST_GUILESS_MAIN(TestLineIndex)
#include "tst_LineIndex.moc"
