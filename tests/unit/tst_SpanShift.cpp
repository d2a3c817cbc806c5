/*
 * Checks how SyntaxSpan::shifted carries coloured spans over one text edit, given as a position,
 * the units removed there and the units put in. Spans before the edit stay, those after it move by
 * the difference, and those it touches are clipped, split or dropped. Every row starts from the
 * same four spans.
 */
#include "syntax/SyntaxSpan.h"
#include "SpanDump.h"

#include <QtTest>

Q_DECLARE_METATYPE(TextEdit)

// Colours on screen follow the text between an edit and the next colouring: no unit may take
// the colour of another one.
class TestSpanShift : public QObject {
    Q_OBJECT

private slots:
    void shifted_data() {
        QTest::addColumn<TextEdit>("edit");
        QTest::addColumn<QString>("expected");
        // Spans: 0+3 keyword, 5+4 string, 12+2 number, and an overlapping 6+1 operator after them.
        QTest::newRow("insert before all") << TextEdit{0, 0, 2} << "2+3 keyword, 7+4 string, 14+2 number, 8+1 operator";
        // The new unit at 3 stays without colour: the keyword that ends there does not grow.
        QTest::newRow("insert at a span's end") << TextEdit{3, 0, 1} << "0+3 keyword, 6+4 string, 13+2 number, 7+1 operator";
        QTest::newRow("insert at a span's start") << TextEdit{5, 0, 1} << "0+3 keyword, 6+4 string, 13+2 number, 7+1 operator";
        // The string covers units 5 to 8. Units 5 and 6 stay, 7 and 8 move on by 3, and the new
        // text between them has no colour.
        QTest::newRow("insert inside splits") << TextEdit{7, 0, 3} << "0+3 keyword, 5+2 string, 10+2 string, 15+2 number, 6+1 operator";
        // Units 6 and 7 go, so the string keeps 5 and the old 8, now 6. The pieces are not joined,
        // and the operator at 6 disappears.
        QTest::newRow("delete inside clips") << TextEdit{6, 2, 0} << "0+3 keyword, 5+1 string, 6+1 string, 10+2 number";
        QTest::newRow("delete a whole span drops it") << TextEdit{4, 6, 0} << "0+3 keyword, 6+2 number";
        // Units 2 to 5 give way to one, so what follows moves back by 3: the string keeps its old
        // units 6 to 8 as 3+3.
        QTest::newRow("replace across two spans") << TextEdit{2, 4, 1} << "0+2 keyword, 3+3 string, 9+2 number, 3+1 operator";
        QTest::newRow("delete after all") << TextEdit{14, 3, 0} << "0+3 keyword, 5+4 string, 12+2 number, 6+1 operator";
        // The length is unchanged but the units are new, so the number's colour is not handed on
        // to them.
        QTest::newRow("replace the span's units exactly") << TextEdit{12, 2, 2} << "0+3 keyword, 5+4 string, 6+1 operator";
        QTest::newRow("no change") << TextEdit{8, 0, 0} << "0+3 keyword, 5+4 string, 12+2 number, 6+1 operator";
    }
    void shifted() {
        QFETCH(TextEdit, edit);
        QFETCH(QString, expected);
        const QList<SyntaxSpan> spans{{{0, 3}, Token::keyword},
                                      {{5, 4}, Token::string},
                                      {{12, 2}, Token::number},
                                      {{6, 1}, Token::op}};
        QCOMPARE(dump(SyntaxSpan::shifted(spans, edit)), expected);
    }
};

QTEST_GUILESS_MAIN(TestSpanShift)
#include "tst_SpanShift.moc"
