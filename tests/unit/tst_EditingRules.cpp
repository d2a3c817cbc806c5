/*
 * Checks the rules behind Return, Tab and word completion, and which typed input counts as part of
 * a word. Qt Test runs a slot's _data function first and then the slot once per row, so column
 * names and types must agree between the two. The insertion and completion rules take a text, a
 * caret counted in UTF-16 units and an EditingStyle, and they return what to insert or offer; the
 * text itself is not changed. Differences between languages arrive only through that style.
 */
#include "syntax/Language.h"
#include "text/EditingRules.h"

#include <QTest>
#include <algorithm>
#include <random>

namespace {
// The style a catalogue language has, with the given keywords.
EditingStyle styleOf(const QString& id, const QStringList& keywords = {}) {
    // The given keywords replace the catalogue's own, so a row's expected list depends only on its
    // text and the keywords it names. The other settings, such as whether case matters, stay those
    // of the language.
    EditingStyle style = Language::byID(id).editing();
    style.keywords = keywords;
    return style;
}
} // namespace

class TestEditingRules : public QObject {
    Q_OBJECT
private slots:
    void newline_data();
    void newline();
    void tab_data();
    void tab();
    void completions_data();
    void completions();
    void completionsKeepTheFirstHundred();
    void wordKey_data();
    void wordKey();
};

void TestEditingRules::newline_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: end of text
    QTest::addColumn<bool>("python");
    QTest::addColumn<QString>("inserted");

    // The four blanks of the line are copied and the open brace adds four more.
    QTest::newRow("brace adds a level") << "    if (x) {" << -1 << false << "\n        ";
    QTest::newRow("tab indentation kept") << "\tfoo" << -1 << false << "\n\t";
    QTest::newRow("mixed indentation kept as typed") << " \t x" << -1 << false << "\n \t ";
    // Only "  abc" stands before the caret at 5. The brace comes after it and so adds no level.
    QTest::newRow("only the text before the caret counts") << "  abc{def" << 5 << false << "\n  ";
    // The blanks after the brace are skipped when looking for it, but they are not indentation, so
    // the new line gets just the one level.
    QTest::newRow("brace before trailing blanks") << "{   " << -1 << false << "\n    ";
    QTest::newRow("brace before no-break space") << "x {\u00A0" << -1 << false << "\n    ";
    QTest::newRow("colon outside python") << "if x:" << -1 << false << "\n";
    QTest::newRow("colon in python") << "if x:" << -1 << true << "\n    ";
    QTest::newRow("brace in python") << "    d = {" << -1 << true << "\n        ";
    QTest::newRow("blank line") << "a\n" << -1 << false << "\n";
    QTest::newRow("whitespace-only line keeps it") << "a\n    " << -1 << false << "\n    ";
    // Offset 5 is the newline that ends the second line, so the two blanks of "  b" are copied and
    // the brace on the first line has no effect.
    QTest::newRow("line of the caret, not the first") << "{\n  b\nc" << 5 << false << "\n  ";
    // Nothing stands before the caret, so no indentation is copied; the blanks after the caret
    // move down with the x.
    QTest::newRow("caret at the start of an indented line") << "    x" << 0 << false << "\n";
}

void TestEditingRules::newline() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, python);
    QFETCH(QString, inserted);
    const Language language = python ? Language::python() : Language::plain();
    QCOMPARE(EditingRules::newlineInsertion(text, caret < 0 ? text.size() : caret, language.editing()), inserted);
}

void TestEditingRules::tab_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("makefile");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("column 0") << "" << 0 << false << "    ";
    // Blanks fill up to the next multiple of four: 4 - 5 % 4 = 3. At column 8, already a multiple,
    // a full four are inserted.
    QTest::newRow("column 5") << "abcde" << 5 << false << "   ";
    QTest::newRow("column 8") << "abcdefgh" << 8 << false << "    ";
    // The newline is unit 7, so the line starts at 8 and caret 10 is column 2, which leaves 2
    // blanks to insert.
    QTest::newRow("column counted from its own line") << "abcdefg\nab" << 10 << false << "  ";
    // The column is 3, so 1 blank is inserted. Counting the tab as four wide would give column 6
    // and 2 blanks.
    QTest::newRow("a tab counts as one column") << "\tab" << 3 << false << " ";
    // Make expects recipe lines to begin with a real tab, so blanks would not do here, whatever
    // the column.
    QTest::newRow("makefile inserts a tab") << "all:\n" << 5 << true << "\t";
    QTest::newRow("makefile at column 3") << "abc" << 3 << true << "\t";
}

void TestEditingRules::tab() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, makefile);
    QFETCH(QString, inserted);
    QCOMPARE(EditingRules::tabInsertion(text, caret, (makefile ? Language::makefile() : Language::plain()).editing()), inserted);
}

void TestEditingRules::completions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: end of text
    QTest::addColumn<QString>("languageId");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("document words, the fragment itself left out")
        << "zeta alpha alphabet al" << -1 << "c" << QStringList{} << QStringList{"alpha", "alphabet"};
    // Words and keywords are filtered by the same fragment and sorted into one list; "switch" and
    // "if" do not begin with "st".
    QTest::newRow("keywords join document words")
        << "stack st" << -1 << "c" << QStringList{"switch", "static", "if"} << QStringList{"stack", "static"};
    QTest::newRow("duplicates once") << "food foo food fo" << -1 << "c" << QStringList{"food"} << QStringList{"foo", "food"};
    // E is 0x45 and c is 0x63, so "abE" comes first. "Abd" is missing because case counts in this
    // language.
    QTest::newRow("code-point order puts upper case first")
        << "abc Abd abE ab" << -1 << "c" << QStringList{} << QStringList{"abE", "abc"};
    // U+1D49C is stored as the units D835 DC9C, which a comparison by UTF-16 unit would place
    // before FF21. By code point it comes after.
    QTest::newRow("code-point order beyond the BMP")
        << QString::fromUtf8("a\U0001D49C a\uFF21 a") << -1 << "c" << QStringList{}
        << QStringList{QString::fromUtf8("a\uFF21"), QString::fromUtf8("a\U0001D49C")};
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("été étoile ét") << -1 << "c" << QStringList{}
                                          << QStringList{QString::fromUtf8("étoile"), QString::fromUtf8("été")};
    QTest::newRow("digits and underscores inside words, a word starts at a letter")
        << "var_1 var_2 1vat va" << -1 << "c" << QStringList{} << QStringList{"var_1", "var_2", "vat"};
    // "x_ab" is one word beginning with x, so the "ab" inside it is not offered. The digits of
    // "12abc" are not part of a word, which leaves "abc", and the lone 9 gives nothing.
    QTest::newRow("a word inside a longer run is that run's word")
        << "x_ab ab9 12abc 9 ab" << -1 << "c" << QStringList{} << QStringList{"ab9", "abc"};
    QTest::newRow("case matters in c") << "se" << -1 << "c" << QStringList{"SELECT", "SET"} << QStringList{};
    QTest::newRow("sql ignores case") << "se" << -1 << "sql" << QStringList{"SELECT", "SET"} << QStringList{"SELECT", "SET"};
    QTest::newRow("visual-basic ignores case") << "Di" << -1 << "visual-basic" << QStringList{"DIM"} << QStringList{"DIM"};
    // Only the exact spelling already typed is left out, so ignoring case still lets the other
    // spelling through.
    QTest::newRow("equal word left out, case variant offered")
        << "SELECT select" << -1 << "sql" << QStringList{} << QStringList{"SELECT"};
    // The @ is already in the text, so offering "@interface" whole would double it. Plain keywords
    // such as "int" are offered as well.
    QTest::newRow("after @ the keyword loses its @")
        << "@in" << -1 << "objectivec" << QStringList{"@interface", "int"} << QStringList{"int", "interface"};
    QTest::newRow("without @ an @keyword needs its @")
        << "in" << -1 << "objectivec" << QStringList{"@interface", "int"} << QStringList{"int"};
    // Caret 14 is just after the first letter of "alXYZ", so the fragment is "a" and that whole
    // word is a candidate too.
    QTest::newRow("fragment ends at the caret")
        << "alpha alpine alXYZ" << 14 << "c" << QStringList{} << QStringList{"alXYZ", "alpha", "alpine"};
    QTest::newRow("no fragment before the caret") << "alpha " << -1 << "c" << QStringList{} << QStringList{};
    QTest::newRow("empty text") << "" << 0 << "c" << QStringList{"if"} << QStringList{};
}

void TestEditingRules::completions() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, languageId);
    QFETCH(QStringList, keywords);
    QFETCH(QStringList, expected);
    QCOMPARE(EditingRules::completionsAt(text, caret < 0 ? text.size() : caret, styleOf(languageId, keywords)),
             expected);
}

void TestEditingRules::completionsKeepTheFirstHundred() {
    QStringList words;
    // Padding to three digits makes text order equal number order, so the first hundred are ab000
    // to ab099.
    for (int i = 0; i < 150; ++i)
        words.append(QStringLiteral("ab%1").arg(i, 3, 10, QLatin1Char('0')));
    QStringList shuffled = words;
    // Mixes late words among early ones, so the limit has to be applied after sorting; the first
    // hundred found in the text would be a different set. The fixed seed repeats the same order on
    // each run of one build.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    const QString text = shuffled.join(u' ') + QStringLiteral(" ab");
    QCOMPARE(EditingRules::completionsAt(text, text.size(), Language::plain().editing()), words.mid(0, 100));
}

void TestEditingRules::wordKey_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("word");

    QTest::newRow("ascii letter") << "a" << true;
    QTest::newRow("accented letter") << QString::fromUtf8("é") << true;
    // Two UTF-16 units but one character to the reader, so it counts, unlike "ab" below, which is
    // two characters.
    QTest::newRow("letter and combining mark") << QString::fromUtf8("e\u0301") << true;
    QTest::newRow("digit") << "7" << true;
    QTest::newRow("underscore") << "_" << true;
    // A surrogate pair that forms one letter. The emoji below is also a pair but no letter, so the
    // length alone cannot decide.
    QTest::newRow("letter beyond the BMP") << QString::fromUtf8("\U0001D49C") << true;
    QTest::newRow("period") << "." << false;
    QTest::newRow("space") << " " << false;
    QTest::newRow("return") << "\r" << false;
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("two characters") << "ab" << false;
    QTest::newRow("emoji") << QString::fromUtf8("\U0001F600") << false;
}

void TestEditingRules::wordKey() {
    QFETCH(QString, typed);
    QFETCH(bool, word);
    QCOMPARE(EditingRules::isWordKey(typed), word);
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestEditingRules)
#include "tst_EditingRules.moc"
