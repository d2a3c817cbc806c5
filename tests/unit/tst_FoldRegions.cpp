/*
 * Checks how fold regions are found in a text and how the innermost one around a line is chosen.
 * Depending on the language, regions come from braces, indentation or Markdown headings, and
 * syntax spans hide the braces that stand in strings and comments. Results are compared as dumps
 * of 0-based, inclusive "start-end" pairs, so the order of regions is tested too. The last test
 * fixes the text length above which nothing is folded.
 */
#include "structure/CodeStructure.h"

#include <QTest>

namespace {
// A language with this id and the traits the catalogue gives it.
Language language(const QString& id) {
    return Language{id, id, id, {}, {}, {}, Language::byID(id).traits};
}
} // namespace

class FoldRegionsTest : public QObject {
    Q_OBJECT
private slots:
    void regions_data() {
        QTest::addColumn<QString>("languageId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("brace block") << "c" << "a {\nx\n}" << "0-2";
        QTest::newRow("braces on one line") << "c" << "{ }\nx" << "";
        QTest::newRow("never closed") << "c" << "a {\nx\n" << "";
        QTest::newRow("close before open ignored") << "c" << "}\na {\n}" << "1-2";
        QTest::newRow("nested, enclosing first") << "c" << "a {\nb {\nx\n}\n}" << "0-4 1-3";
        QTest::newRow("unbalanced inner open") << "c" << "a {\nb {\n}" << "1-2";
        QTest::newRow("plain text gets braces only") << "plain" << "# A\n{\n}\nx\n  y" << "1-2";
        QTest::newRow("python blocks end on blank line")
            << "python" << "def f():\n    if x:\n        y()\n\nz = 1" << "0-3 1-3";
        QTest::newRow("yaml") << "yaml" << "a:\n  b: 1\n  c: 2\nd: 3" << "0-2";
        QTest::newRow("no final dedent") << "python" << "def f():\n    x" << "0-1";
        QTest::newRow("no final dedent, final line feed") << "python" << "def f():\n    x\n" << "0-2";
        // With a tab worth four columns, "y" and "z" sit at the same depth and one block covers
        // both.
        QTest::newRow("tab counts four") << "python" << "if x:\n\ty\n    z\nw" << "0-2";
        // The block belongs to "a", the last line with text before the indent, not to the blank
        // line just above "b".
        QTest::newRow("blank lines open nothing") << "nim" << "a\n\n\n  b\nc" << "0-3";
        QTest::newRow("python dict: brace and indentation") << "python" << "d = {\n    'a': 1,\n}" << "0-2 0-1";
        QTest::newRow("same region from two detectors") << "python" << "a = {\n    b\n    }" << "0-2 0-2";
        QTest::newRow("markdown sections") << "markdown" << "# A\ntext\n## B\ntext\n# C\ntext" << "0-3 2-3 4-5";
        QTest::newRow("consecutive headings") << "markdown" << "# A\n# B" << "";
        // No space after the mark, leading spaces, seven marks and a bare mark each fail to make a
        // heading, so A's section runs to the end.
        QTest::newRow("not headings") << "markdown" << "# A\n#Title\n  # Title\n####### Title\n#\nx" << "0-5";
        QTest::newRow("heading inside a fence still counts") << "markdown" << "```\n# x\n```\ny" << "1-3";
        QTest::newRow("markdown brace block") << "markdown" << "# A\n{\n}\n" << "0-3 1-2";
        QTest::newRow("empty text") << "python" << "" << "";
    }
    void regions() {
        QFETCH(QString, languageId);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FoldRegion::dump(CodeStructure::folds(text, language(languageId), {})), expected);
    }

    void quotedBraces_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<SyntaxSpan>>("spans");
        QTest::addColumn<QString>("expected");
        const QString quoted = QStringLiteral("s = \"{\"\nx\n}");
        QTest::newRow("brace in a string") << quoted << QList<SyntaxSpan>{{{4, 3}, Token::string}} << "";
        QTest::newRow("same brace without spans") << quoted << QList<SyntaxSpan>{} << "0-2";
        QTest::newRow("other kinds do not hide") << quoted << QList<SyntaxSpan>{{{4, 3}, Token::keyword}} << "0-2";
        // The quoted "}" must not close the real "{" of line 0.
        QTest::newRow("closing brace in a comment")
            << "f {\n// }\n}" << QList<SyntaxSpan>{{{4, 4}, Token::comment}} << "0-2";
        QTest::newRow("overlapping spans")
            << "f {\n/* \"} */ }\nx\n}"
            << QList<SyntaxSpan>{{{4, 9}, Token::comment}, {{7, 3}, Token::string}} << "0-1";
        QTest::newRow("spans out of order")
            << "a\"{\"\n{\n/*}*/\n}"
            << QList<SyntaxSpan>{{{7, 5}, Token::comment}, {{1, 3}, Token::string}} << "1-3";
    }
    void quotedBraces() {
        QFETCH(QString, text);
        QFETCH(QList<SyntaxSpan>, spans);
        QFETCH(QString, expected);
        QCOMPARE(FoldRegion::dump(CodeStructure::folds(text, language(QStringLiteral("c")), spans)), expected);
    }

    void innermostRegion_data() {
        QTest::addColumn<QList<FoldRegion>>("regions");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        const QList<FoldRegion> nested{{0, 5}, {1, 4}, {2, 3}};
        QTest::newRow("innermost") << nested << 2 << "2-3";
        QTest::newRow("on the closing line") << nested << 4 << "1-4";
        QTest::newRow("outside every region") << nested << 6 << "";
        QTest::newRow("equal sizes: the earlier") << QList<FoldRegion>{{0, 2}, {1, 3}} << 2 << "0-2";
    }
    void innermostRegion() {
        QFETCH(QList<FoldRegion>, regions);
        QFETCH(int, line);
        QFETCH(QString, expected);
        const std::optional<FoldRegion> block = CodeStructure::innermostRegion(regions, line);
        QCOMPARE(block ? block->dump() : QString(), expected);
    }

    void sizeLimit() {
        // The repeated piece is six characters long and the remainder is filled with line feeds,
        // so the text has exactly the maximum length. Each piece gives one brace region, and as no
        // line is indented, Python's indentation adds none.
        QString text = QStringLiteral("a {\n}\n").repeated(CodeStructure::maximumLength / 6);
        text += QString(CodeStructure::maximumLength - text.size(), QLatin1Char('\n'));
        QCOMPARE(CodeStructure::folds(text, language(QStringLiteral("python")), {}).size(),
                 CodeStructure::maximumLength / 6);
        // One character past the limit gives no regions at all, not just those of the first part.
        text += QLatin1Char('\n');
        QVERIFY(CodeStructure::folds(text, language(QStringLiteral("python")), {}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(FoldRegionsTest)
#include "tst_FoldRegions.moc"
