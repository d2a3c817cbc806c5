/*
 * Checks the plain-text preview of a document with its folds closed. Each visible line carries its
 * 1-based number, the first line of a fold also tells how many lines it hides, and the hidden
 * lines are left out. Rows give regions as 0-based "start-end" pairs, which a helper parses before
 * the projection runs.
 */
#include "structure/CodeStructure.h"

#include <QTest>

namespace {
// "0-5 1-3" into regions.
QList<FoldRegion> regions(const QString& dump) {
    QList<FoldRegion> result;
    for (const QString& part : dump.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The search starts at index 1 so that a leading minus stays with the number: "-1-2"
        // splits into -1 and 2.
        const qsizetype dash = part.indexOf(QLatin1Char('-'), 1);
        result.append({part.left(dash).toLongLong(), part.mid(dash + 1).toLongLong()});
    }
    return result;
}

QString numberedLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("l%1").arg(i));
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class FoldProjectionTest : public QObject {
    Q_OBJECT
private slots:
    void projection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("regions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no regions") << "a\nb\nc" << "" << "1  a\n2  b\n3  c";
        QTest::newRow("one region") << "f {\nx\n}\ny" << "0-2" << "1  f {  \u2026 [2 lines folded]\n4  y";
        QTest::newRow("two-line region keeps the plural") << "a\nb" << "0-1" << "1  a  \u2026 [1 lines folded]";
        QTest::newRow("nested: outer only") << numberedLines(10) << "0-5 1-3"
                                            << "1  l0  \u2026 [5 lines folded]\n7  l6\n8  l7\n9  l8\n10  l9";
        QTest::newRow("overlapping: first only") << numberedLines(8) << "0-3 2-6"
                                                 << "1  l0  \u2026 [3 lines folded]\n5  l4\n6  l5\n7  l6\n8  l7";
        // Regions are taken by start, the larger first: 1-3 beats 1-2, and 3-4 then starts on a
        // hidden line.
        QTest::newRow("unsorted input, same start: larger wins") << numberedLines(5) << "1-2 3-4 1-3"
                                                                  << "1  l0\n2  l1  \u2026 [2 lines folded]\n5  l4";
        QTest::newRow("ends on the last line") << "a\nb\nc" << "1-2" << "1  a\n2  b  \u2026 [1 lines folded]";
        // The last line is 2, so a region ending at 3 is ignored rather than shortened.
        QTest::newRow("ends past the last line") << "a\nb\nc" << "1-3" << "1  a\n2  b\n3  c";
        QTest::newRow("starts past the last line") << "a\nb" << "2-3" << "1  a\n2  b";
        QTest::newRow("does not end after its start") << "a\nb\nc" << "1-1 2-0" << "1  a\n2  b\n3  c";
        QTest::newRow("negative start") << "a\nb\nc" << "-1-2 1-2" << "1  a\n2  b  \u2026 [1 lines folded]";
        QTest::newRow("invalid larger region hides no valid one") << "a\nb\nc" << "0-9 0-1"
                                                                  << "1  a\n2  b\n3  c";
        QTest::newRow("empty text") << "" << "" << "1  ";
        QTest::newRow("final line feed") << "a\nb\n" << "" << "1  a\n2  b\n3  ";
        QTest::newRow("folded into the final empty line") << "a {\n}\n" << "0-2" << "1  a {  \u2026 [2 lines folded]";
    }
    void projection() {
        QFETCH(QString, text);
        QFETCH(QString, regions);
        QFETCH(QString, expected);
        // The fetched string named regions hides the helper of that name, hence the leading
        // colons.
        QCOMPARE(CodeStructure::projection(text, ::regions(regions)), expected);
    }
};

QTEST_GUILESS_MAIN(FoldProjectionTest)
#include "tst_FoldProjection.moc"
