/*
 * Checks plain functions with values in and values out, without any window. Most tests are table
 * driven: a _data function lists inputs and expected results, and the function of the same name
 * runs once per row. Some tables use a marker value, such as -1 or 0, for "absent", which the test
 * turns into or compares with an empty optional.
 */
#include "main/BracketMatch.h"
#include "text/CanonicalText.h"
#include "main/FontSize.h"
#include "main/StatusText.h"

#include <QtTest>

// The pure rules behind the editor window: status text, bracket matching, font sizes and the
// comparison that decides whether a document is modified.
class EditorRules : public QObject {
    Q_OBJECT
private slots:
    void statusTexts_data();
    void statusTexts();
    void brackets_data();
    void brackets();
    void bracketLimit();
    void fontSizes_data();
    void fontSizes();
    void canonical_data();
    void canonical();
};

// The calls under test are made while the table is built, so one table can cover functions with
// different parameters and the test only compares strings.
void EditorRules::statusTexts_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line start, plain, LF")
        << StatusText::position(11, StatusText::column(40, 40), 0, "Plain text", "\n")
        << QString::fromUtf8("Line 12, Column 1   •   Plain text   •   UTF-8   •   LF");
    QTest::newRow("selection")
        << StatusText::position(11, 1, 5, "Plain text", "\n")
        << QString::fromUtf8("Line 12, Column 1   •   5 selected   •   Plain text   •   UTF-8   •   LF");
    QTest::newRow("crlf") << StatusText::position(0, 3, 0, "C", "\r\n")
                          << QString::fromUtf8("Line 1, Column 3   •   C   •   UTF-8   •   CRLF");
    QTest::newRow("cr") << StatusText::newlineName("\r") << "CR";
    QTest::newRow("anything else is LF") << StatusText::newlineName("") << "LF";
    // column() takes the caret and the start of its line, and counts UTF-16 units: 2 - 0 + 1 = 3
    // after a two-unit character.
    QTest::newRow("column after an astral character") << QString::number(StatusText::column(2, 0)) << "3";
    // A caret before the given line start would compute as 3 - 5 + 1 = -1; the result is held at
    // 1.
    QTest::newRow("column never below 1") << QString::number(StatusText::column(3, 5)) << "1";
    QTest::newRow("folded") << StatusText::folded(3, "Plain text")
                            << QString::fromUtf8("Folded preview • 3 regions • Plain text");
}

void EditorRules::statusTexts() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void EditorRules::brackets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<qsizetype>("bracket"); // -1: no marks
    QTest::addColumn<qsizetype>("match");   // -1: unmatched
    QTest::newRow("after closing paren") << "f(a)" << qsizetype(4) << qsizetype(3) << qsizetype(1);
    // Both neighbours of the caret are brackets. The one before it, at 0, is looked at first.
    QTest::newRow("before wins over after") << "()" << qsizetype(1) << qsizetype(0) << qsizetype(1);
    QTest::newRow("after the caret") << "x[y]" << qsizetype(1) << qsizetype(1) << qsizetype(3);
    // The inner brace at 2 raises the depth and the one at 4 lowers it again, so the partner of 0
    // is at 6.
    QTest::newRow("nested") << "{a{b}c}" << qsizetype(1) << qsizetype(0) << qsizetype(6);
    QTest::newRow("unmatched open") << "{ a" << qsizetype(1) << qsizetype(0) << qsizetype(-1);
    QTest::newRow("unmatched close") << "a ]" << qsizetype(3) << qsizetype(2) << qsizetype(-1);
    // The paren inside the quotes counts as nesting. The one at 4 closes it, which leaves the
    // first without a partner.
    QTest::newRow("strings are not skipped") << "(\"(\")" << qsizetype(1) << qsizetype(0) << qsizetype(-1);
    // A closing bracket of another kind neither ends nor breaks the search; the paren is simply
    // unmatched.
    QTest::newRow("other kinds ignored") << "(]" << qsizetype(1) << qsizetype(0) << qsizetype(-1);
    QTest::newRow("no bracket") << "abc" << qsizetype(1) << qsizetype(-1) << qsizetype(-1);
    QTest::newRow("empty") << "" << qsizetype(0) << qsizetype(-1) << qsizetype(-1);
}

void EditorRules::brackets() {
    QFETCH(QString, text);
    QFETCH(qsizetype, caret);
    QFETCH(qsizetype, bracket);
    QFETCH(qsizetype, match);
    const auto found = BracketMatch::at(text, caret);
    // No result means no bracket at the caret. A bracket without a partner is still a result, with
    // an empty match, and the two must stay apart because the second one is marked.
    QCOMPARE(found.has_value(), bracket >= 0);
    if (found) {
        QCOMPARE(found->bracket, bracket);
        QCOMPARE(found->match.value_or(-1), match);
    }
}

// A text of exactly maxLength is still searched, right to its last character; one unit more gives
// no result, though the pair is still there.
void EditorRules::bracketLimit() {
    QString text(BracketMatch::maxLength, QLatin1Char('x'));
    text[0] = QLatin1Char('(');
    text[text.size() - 1] = QLatin1Char(')');
    // value_or lets a missing result reach the comparison and fail there, instead of dereferencing
    // an empty optional.
    QCOMPARE(BracketMatch::at(text, 1).value_or(BracketMatch{}).match, std::optional<qsizetype>(text.size() - 1));
    text += QLatin1Char('x');
    QVERIFY(!BracketMatch::at(text, 1));
}

void EditorRules::fontSizes_data() {
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("change");
    QTest::addColumn<double>("stored"); // 0: absent
    QTest::addColumn<double>("expected");
    QTest::newRow("stored 100 opens at 48") << 0.0 << 0.0 << 100.0 << 48.0;
    QTest::newRow("stored 5 opens at 9") << 0.0 << 0.0 << 5.0 << 9.0;
    QTest::newRow("nothing stored opens at 13") << 0.0 << 0.0 << 0.0 << 13.0;
    // Not clamped to 9 like a stored 5: a size that is not positive counts as nothing stored.
    QTest::newRow("negative stored opens at 13") << 0.0 << 0.0 << -4.0 << 13.0;
    QTest::newRow("zoom in at 48 stays") << 48.0 << 1.0 << 0.0 << 48.0;
    QTest::newRow("zoom out at 9 stays") << 9.0 << -1.0 << 0.0 << 9.0;
    // A step adds to the current size and ignores the stored 20: 13 + 1 = 14.
    QTest::newRow("zoom in") << 13.0 << 1.0 << 20.0 << 14.0;
    QTest::newRow("actual size returns to the stored size") << 30.0 << 0.0 << 20.0 << 20.0;
    QTest::newRow("actual size without one returns to 13") << 30.0 << 0.0 << 0.0 << 13.0;
}

void EditorRules::fontSizes() {
    QFETCH(double, current);
    QFETCH(double, change);
    QFETCH(double, stored);
    QFETCH(double, expected);
    const std::optional<double> store = stored == 0 ? std::nullopt : std::optional(stored);
    // A current size of 0 marks the rows about opening a window, where there is no size yet to
    // zoom from.
    if (current == 0)
        QCOMPARE(FontSize::fromStored(store), expected);
    else
        QCOMPARE(FontSize::zoomed(current, change, store), expected);
}

void EditorRules::canonical_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equivalent");
    const QString precomposed = QString::fromUtf8("caf\u00e9 au lait");
    const QString decomposed = QString::fromUtf8("cafe\u0301 au lait");
    QTest::newRow("identical") << "abc" << "abc" << true;
    QTest::newRow("ascii differs") << "abc" << "abd" << false;
    QTest::newRow("lengths differ") << "abc" << "abcd" << false;
    // Canonically equal texts can differ in length, here 12 units against 13, so a length check
    // alone cannot decide the answer.
    QTest::newRow("precomposed and combining") << precomposed << decomposed << true;
    QTest::newRow("combining mark at the end") << QString::fromUtf8("x\u00e9") << QString::fromUtf8("xe\u0301") << true;
    // The dot below and the acute have different combining classes, so Unicode treats both orders
    // as the same text.
    QTest::newRow("mark order") << QString::fromUtf8("a\u0323\u0301") << QString::fromUtf8("a\u0301\u0323") << true;
    QTest::newRow("different accents") << QString::fromUtf8("\u00e9") << QString::fromUtf8("\u00e8") << false;
    QTest::newRow("hangul syllable and jamo") << QString::fromUtf8("\uAC00!") << QString::fromUtf8("\u1100\u1161!") << true;
    // The texts first differ after 5,003 units, at the accented letter, and agree again behind it
    // at offsets shifted by one.
    QTest::newRow("long common ends") << QString(5000, 'a') + precomposed + QString(5000, 'b')
                                      << QString(5000, 'a') + decomposed + QString(5000, 'b') << true;
    // The ligature equals "fi" only under compatibility decomposition, so replacing one with the
    // other counts as a change.
    QTest::newRow("compatibility is not canonical") << QString::fromUtf8("\uFB01") << "fi" << false;
}

void EditorRules::canonical() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equivalent);
    QCOMPARE(CanonicalText::equivalent(a, b), equivalent);
    // Swapping the arguments must not alter the answer, so each row also covers the reverse case.
    QCOMPARE(CanonicalText::equivalent(b, a), equivalent);
}

// Runs on a QCoreApplication, so these tests need no display; a test that creates a widget cannot
// go here.
QTEST_GUILESS_MAIN(EditorRules)
#include "tst_EditorRules.moc"
