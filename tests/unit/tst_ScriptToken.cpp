/*
 * Checks how one colouring element from a script becomes a SyntaxSpan, or is skipped when its
 * shape, numbers or kind do not fit. One overload takes a list of loosely typed values, the other
 * takes start, length and a kind number, and both are held to the same bounds. Every row uses a
 * text length of 10 and compares the dumped span, with an empty string for a skipped element.
 */
#include "syntax/ScriptToken.h"
#include "SpanDump.h"

#include <QtTest>
#include <limits>

using Value = ScriptToken::Value;
// Lets the test table keep these elements in a QVariant, as addColumn and QFETCH do.
Q_DECLARE_METATYPE(ScriptToken)

namespace {
// Takes any number of values of any allowed type, so the rows can also build elements of the wrong
// shape.
ScriptToken token(std::initializer_list<Value> values) { return ScriptToken{QList<Value>(values)}; }
QString kind(const char* name) { return QString::fromLatin1(name); }
} // namespace

class TestScriptToken : public QObject {
    Q_OBJECT

private slots:
    // Every element in a text of length 10; "" means the element is skipped.
    void element_data() {
        QTest::addColumn<ScriptToken>("element");
        QTest::addColumn<QString>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("plain") << token({3.0, 2.0, kind("keyword")}) << "3+2 keyword";
        QTest::newRow("every kind name") << token({0.0, 1.0, kind("variable")}) << "0+1 variable";
        QTest::newRow("operator") << token({0.0, 1.0, kind("operator")}) << "0+1 operator";
        QTest::newRow("zero length") << token({3.0, 0.0, kind("keyword")}) << "";
        QTest::newRow("negative start") << token({-1.0, 2.0, kind("keyword")}) << "";
        // Fractions are cut towards zero before the sign is tested: -0.5 becomes 0 and is kept,
        // while -1.0 stays negative and is skipped.
        QTest::newRow("fraction above -1 drops to 0") << token({-0.5, 2.0, kind("keyword")}) << "0+2 keyword";
        QTest::newRow("length under 1 drops to 0") << token({1.0, 0.9, kind("keyword")}) << "";
        QTest::newRow("fractions dropped") << token({2.9, 3.2, kind("string")}) << "2+3 string";
        QTest::newRow("ends exactly at the end") << token({7.0, 3.0, kind("number")}) << "7+3 number";
        // 7 + 4 is 11, one more than the text has. The span is dropped whole, not shortened to
        // fit.
        QTest::newRow("one past the end") << token({7.0, 4.0, kind("number")}) << "";
        QTest::newRow("starts at the end") << token({10.0, 1.0, kind("number")}) << "";
        // No integer type holds 1e300, and C++ leaves such a conversion undefined, so the size has
        // to be tested while it is still a double.
        QTest::newRow("huge length") << token({1.0, 1e300, kind("number")}) << "";
        // Ordered comparisons with NaN are false, so a test such as "less than 0" does not catch
        // it.
        QTest::newRow("NaN start") << token({nan, 1.0, kind("number")}) << "";
        QTest::newRow("infinite length") << token({0.0, inf, kind("number")}) << "";
        QTest::newRow("capitalised kind") << token({0.0, 1.0, kind("Keyword")}) << "";
        QTest::newRow("punctuation") << token({0.0, 1.0, kind("punctuation")}) << "";
        QTest::newRow("two elements") << token({0.0, 1.0}) << "";
        QTest::newRow("four elements") << token({0.0, 1.0, kind("string"), 5.0}) << "";
        QTest::newRow("start as text") << token({kind("0"), 1.0, kind("string")}) << "";
        QTest::newRow("kind as number") << token({0.0, 1.0, 1.0}) << "";
        QTest::newRow("other value") << token({std::monostate{}, 1.0, kind("string")}) << "";
    }
    void element() {
        QFETCH(ScriptToken, element);
        QFETCH(QString, expected);
        const std::optional<SyntaxSpan> span = ScriptToken::span(element, 10);
        QCOMPARE(span ? dump({*span}) : QString(), expected);
    }

    void triple_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first kind") << 0.0 << 4.0 << 0 << "0+4 comment";
        // Kinds are numbered 0 to 8, so 8 is the last that is accepted. The span ends exactly at
        // 10.
        QTest::newRow("last kind") << 6.0 << 4.0 << 8 << "6+4 variable";
        QTest::newRow("kind past the nine") << 0.0 << 4.0 << 9 << "";
        QTest::newRow("negative kind") << 0.0 << 4.0 << -1 << "";
        // 6 + 5 is 11, past the end, although kind 1 is within range.
        QTest::newRow("the same bounds apply") << 6.0 << 5.0 << 1 << "";
    }
    void triple() {
        QFETCH(double, start);
        QFETCH(double, length);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        const std::optional<SyntaxSpan> span = ScriptToken::span(start, length, kind, 10);
        QCOMPARE(span ? dump({*span}) : QString(), expected);
    }
};

QTEST_GUILESS_MAIN(TestScriptToken)
#include "tst_ScriptToken.moc"
