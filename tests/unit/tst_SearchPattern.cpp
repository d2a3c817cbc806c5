/*
 * Tests searching and replacing with a query that is either literal text or a regular expression.
 * SearchPattern::make fails on a malformed expression, and the pattern it gives is then used for
 * matches() or replacedAll(), which can fail on their own when a search takes too many steps. The
 * tables fix what is found and what text results. The last tests hold the step limit from both
 * sides: it has to stop runaway backtracking and yet let plain queries finish on a long text.
 */
#include "text/SearchPattern.h"

#include <QTest>

namespace {
// "location+length" of every match, space-separated.
QString dump(const QList<Regex::Match>& matches) {
    QStringList parts;
    for (const Regex::Match& match : matches)
        parts.append(QStringLiteral("%1+%2").arg(match.range().location).arg(match.range().length));
    return parts.join(u' ');
}
} // namespace

class TestSearchPattern : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void replacements_data();
    void replacements();
    void invalidExpression();
    void catastrophicBacktrackingIsStopped();
    void longOrdinarySearchesFinish_data();
    void longOrdinarySearchesFinish();
};

void TestSearchPattern::matches_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");

    QTest::newRow("literal dot is a dot") << "a.b" << false << false << "a.b axb" << "0+3";
    QTest::newRow("regex dot is any character") << "a.b" << true << false << "a.b axb" << "0+3 4+3";
    QTest::newRow("literal parenthesis") << "(" << false << false << "f(x)" << "1+1";
    // In a literal query the backslash and the "d" stand for themselves, so "a 1" is not found.
    QTest::newRow("literal keeps spaces and backslashes") << "a \\d" << false << false << "a \\d a 1" << "0+4";
    QTest::newRow("case ignored by default") << "abc" << false << false << "ABC abc" << "0+3 4+3";
    QTest::newRow("match case") << "abc" << false << true << "ABC abc" << "4+3";
    QTest::newRow("regex ignores case too") << "a+" << true << false << "aA b" << "0+2";
    QTest::newRow("caret only at the start of the text") << "^" << true << false << "a\nb\nc" << "0+0";
    QTest::newRow("(?m) caret at every line start") << "(?m)^" << true << false << "a\nb\nc" << "0+0 2+0 4+0";
    QTest::newRow("dot stops at a line feed") << "a.b" << true << false << "a\nb" << "";
    // The first character takes two units, so the two letters stand at 2 and 4.
    QTest::newRow("offsets in UTF-16 units") << "x" << false << false << QString::fromUtf8("\U0001D49Cx x") << "2+1 4+1";
}

void TestSearchPattern::matches() {
    QFETCH(QString, query);
    QFETCH(bool, regex);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, text);
    QFETCH(QString, found);
    const Result<SearchPattern> pattern = SearchPattern::make(query, regex, caseSensitive);
    // Checked before the pattern is used, because a failed Result holds no value to call through.
    QVERIFY(pattern.ok());
    QCOMPARE(pattern->regex, regex);
    const Result<QList<Regex::Match>> matches = pattern->matches(text);
    QVERIFY(matches.ok());
    QCOMPARE(dump(matches.value()), found);
}

void TestSearchPattern::replacements_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("replacementTemplate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<qsizetype>("count");

    QTest::newRow("groups swapped") << "(\\w+)=(\\w+)" << true << "$2=$1" << "key=value" << "value=key" << qsizetype(1);
    // With a literal query the template is literal too: "$2" is put in as it stands and is no
    // group reference.
    QTest::newRow("literal query keeps $2") << "key" << false << "$2" << "key=value" << "$2=value" << qsizetype(1);
    QTest::newRow("literal query keeps backslashes") << "a" << false << "\\n\\$" << "bab" << "b\\n\\$b" << qsizetype(1);
    // The escaped dollar gives a plain "$" and "$0" the whole match, so 12 becomes $12.
    QTest::newRow("escaped dollar in a regex template") << "\\d+" << true << "\\$$0" << "x 12 y 3" << "x $12 y $3" << qsizetype(2);
    QTest::newRow("whole match group") << "o" << true << "[$0]" << "foo" << "f[o][o]" << qsizetype(2);
    // ICU: no line start after a final line feed.
    QTest::newRow("empty matches at line starts") << "(?m)^" << true << "> " << "a\nb\n" << "> a\n> b\n" << qsizetype(2);
    QTest::newRow("no match leaves the text") << "z" << false << "y" << "abc" << "abc" << qsizetype(0);
}

void TestSearchPattern::replacements() {
    QFETCH(QString, query);
    QFETCH(bool, regex);
    QFETCH(QString, replacementTemplate);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(qsizetype, count);
    const Result<SearchPattern> pattern = SearchPattern::make(query, regex, true);
    QVERIFY(pattern.ok());
    // Starts at a value that no replacement can give, so a count of 0 is known to have been
    // written.
    qsizetype replaced = -1;
    const Result<QString> replacedText = pattern->replacedAll(text, replacementTemplate, &replaced);
    QVERIFY(replacedText.ok());
    QCOMPARE(replacedText.value(), result);
    QCOMPARE(replaced, count);
}

void TestSearchPattern::invalidExpression() {
    const Result<SearchPattern> broken = SearchPattern::make(QStringLiteral("("), true, false);
    QVERIFY(!broken.ok());
    // The description is a fixed sentence without the ICU error name that Regex::compile puts in
    // its own.
    QCOMPARE(broken.error().description, QStringLiteral("Invalid regular expression"));
    // The same query is valid as literal text, where a parenthesis has no special meaning.
    QVERIFY(SearchPattern::make(QStringLiteral("("), false, false).ok());
}

// Without a limit this search never ends; with it, it stops and says so, and nothing is replaced.
void TestSearchPattern::catastrophicBacktrackingIsStopped() {
    // Each further "a" doubles the ways to split the run between the two repeats, and all of them
    // fail because the "b" keeps "$" from matching.
    const QString text = QString(30, u'a') + u'b';
    const Result<SearchPattern> pattern = SearchPattern::make(QStringLiteral("(a+)+$"), true, true);
    // The expression is well formed, so make() accepts it. The cost only shows during a search,
    // which is why matches() returns a Result as well.
    QVERIFY(pattern.ok());
    const Result<QList<Regex::Match>> found = pattern->matches(text);
    QVERIFY(!found.ok());
    QCOMPARE(found.error().description, QStringLiteral("The regular expression is too complex"));
    qsizetype count = -1;
    const Result<QString> replaced = pattern->replacedAll(text, QStringLiteral("x"), &count);
    QVERIFY(!replaced.ok());
    QCOMPARE(replaced.error(), SearchPattern::tooComplex());
    // On failure the count is left as it was, so a caller has to look at the result before reading
    // the count.
    QCOMPARE(count, qsizetype(-1));
}

// The steps of the limit add up over a whole search, so it grows with the text: queries that do
// a bounded amount of work per character never reach it, however long the text.
void TestSearchPattern::longOrdinarySearchesFinish_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<qsizetype>("count");
    // Has to equal the number of repeats in longOrdinarySearchesFinish(), since the expected
    // counts are derived from it.
    const qsizetype lines = 200000;
    // Each line holds the three words "sing", "foo" and "bar", which makes 600000 matches.
    QTest::newRow("every word") << "\\w+" << 3 * lines;
    QTest::newRow("assignment") << "\\w+\\s*=\\s*\\w+" << lines;
    // No word is followed by itself, so the search goes through the whole text and finds nothing,
    // which still has to count as success.
    QTest::newRow("repeated word back-reference") << "\\b(\\w+)\\s+\\1\\b" << qsizetype(0);
    // The text ends in a line feed and no line starts after it, so there is no extra empty match.
    QTest::newRow("whole lines") << "(?m)^.*$" << lines;
}

void TestSearchPattern::longOrdinarySearchesFinish() {
    QFETCH(QString, query);
    QFETCH(qsizetype, count);
    // One line has 16 units, so the text is 3.2 million units long.
    const QString text = QStringLiteral("sing foo = bar;\n").repeated(200000);
    const Result<SearchPattern> pattern = SearchPattern::make(query, true, false);
    QVERIFY(pattern.ok());
    const Result<QList<Regex::Match>> found = pattern->matches(text);
    QVERIFY(found.ok());
    QCOMPARE(found->size(), count);
}

QTEST_GUILESS_MAIN(TestSearchPattern)
#include "tst_SearchPattern.moc"
