/*
 * Pins down how Regex compiles, searches, expands templates and escapes text, with ICU syntax and
 * offsets in UTF-16 units. Most tests build a pattern through compiled(), run it on a short text
 * and compare a textual dump of the matches, so one string shows their number, order and ranges.
 * The table-driven tests cover flags, empty matches and group references. The others cover error
 * texts, search regions, replacement counts and the time limit.
 */
#include "platform/Regex.h"

#include <QTest>

namespace {
// Writes each match as location+length, separated by spaces, so two matches may read "0+2 3+2". An
// empty list gives an empty string.
QString ranges(const QList<Regex::Match>& matches) {
    QStringList parts;
    for (const Regex::Match& m : matches)
        parts << QStringLiteral("%1+%2").arg(m.range().location).arg(m.range().length);
    return parts.join(QLatin1Char(' '));
}

// A pattern that fails to compile ends the whole test program here, because qFatal does not
// return. A test that expects a compile error therefore has to call Regex::compile itself.
Regex compiled(const QString& pattern, Regex::Options options = {}) {
    const Result<Regex> regex = Regex::compile(pattern, options);
    if (!regex)
        qFatal("pattern %s: %s", qPrintable(pattern), qPrintable(regex.error().description));
    return regex.value();
}
} // namespace

class TestRegex : public QObject {
    Q_OBJECT
private slots:
    void escapedPatternMatchesItself() {
        QString all;
        // Runs through printable ASCII, 0x20 to 0x7E, and leaves out letters and digits, so every
        // punctuation mark and the space are covered.
        for (char16_t c = 0x20; c < 0x7F; ++c)
            if (!QChar(c).isLetterOrNumber())
                all += QChar(c);
        all += QStringLiteral("\t\n\r\f\v\u0085\u2028 #x");
        const QString escaped = Regex::escapedPattern(all);
        // Free-spacing mode must not turn escaped spaces or '#' into syntax.
        for (const QString& prefix : {QString(), QStringLiteral("(?x)"), QStringLiteral("(?i)")}) {
            // Each character is tried alone between two letters. The result 1+1 means that it
            // matched itself and neither neighbour, which a stray wildcard or an ignored space
            // would not give.
            for (const QChar c : all) {
                const Regex one = compiled(prefix + Regex::escapedPattern(QString(c)));
                QCOMPARE(ranges(one.matches(QStringLiteral("a") + c + QStringLiteral("b"))),
                         QStringLiteral("1+1"));
            }
            const Regex whole = compiled(prefix + escaped);
            // The match has to start after the "<" and cover all the units, so no escaped
            // character may be dropped or joined with the next one into an operator.
            QCOMPARE(ranges(whole.matches(QStringLiteral("<") + all + QStringLiteral(">"))),
                     QStringLiteral("1+%1").arg(all.size()));
        }
        // With the dot escaped only the "a.b" at 4 matches; as a wildcard it would also take "axb"
        // and give 2.
        QCOMPARE(
            compiled(Regex::escapedPattern(QStringLiteral("a.b"))).matches(QStringLiteral("axb a.b")).size(),
            1);
        // Letters and digits, the accented one included, stay as they are, while the space gets a
        // backslash for the sake of free-spacing mode.
        QCOMPARE(Regex::escapedPattern(QStringLiteral("Kelpad 1é")), QStringLiteral("Kelpad\\ 1é"));
    }

    void compileErrorNamesIcuErrorAndOffset() {
        const Result<Regex> regex = Regex::compile(QStringLiteral("ab("));
        QVERIFY(!regex.ok());
        QVERIFY2(regex.error().description.contains(QLatin1String("U_REGEX_MISMATCHED_PAREN")),
                 qPrintable(regex.error().description));
        // The pattern is three units long, so offset 3 is its end, where the closing parenthesis
        // was still expected.
        QVERIFY2(regex.error().description.contains(QLatin1String("offset 3")),
                 qPrintable(regex.error().description));
    }

    void matches_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The values are single bits, so rows can combine them. matches() tests bits 1, 2 and 4 in
        // the same order to fill the options, so both places have to change together.
        enum { I = 1, M = 2, S = 4 };
        QTest::newRow("case sensitive by default") << "ab" << 0 << "ab AB aB"
                                                   << "0+2";
        QTest::newRow("case insensitive") << "ab" << int(I) << "ab AB aB"
                                          << "0+2 3+2 6+2";
        QTest::newRow("anchors whole text") << "^\\w" << 0 << "a\nb"
                                            << "0+1";
        QTest::newRow("multiline anchors") << "^\\w" << int(M) << "a\nb"
                                           << "0+1 2+1";
        QTest::newRow("dot stops at line feed") << "a.b" << 0 << "a\nb axb"
                                                << "4+3";
        QTest::newRow("dot all") << "a.b" << int(S) << "a\nb"
                                 << "0+3";
        // An empty match must not be found again at the same place or the search would never end.
        // Here it is empty before the "b", takes the three letters at 1, then is empty at the end.
        QTest::newRow("empty matches advance") << "a*" << 0 << "baaa"
                                               << "0+0 1+3 4+0";
        QTest::newRow("line starts, none after a final line feed") << "(?m)^" << 0 << "a\nb\n"
                                                                   << "0+0 2+0";
        // The emoji fills units 0 and 1. After the empty match at 0 the search goes on at 2, so no
        // match lands between the two halves of the pair.
        QTest::newRow("empty match steps over a surrogate pair") << "" << 0 << "\U0001F600x"
                                                                 << "0+0 2+0 3+0";
        QTest::newRow("offsets count UTF-16 units") << "x" << 0 << "\U0001F600x"
                                                    << "2+1";
        // The search goes on at the end of the last match, so starts 0 and 2 are used and the
        // fifth "a" is left over.
        QTest::newRow("non-overlapping") << "aa" << 0 << "aaaaa"
                                         << "0+2 2+2";
    }
    void matches() {
        QFETCH(QString, pattern);
        QFETCH(int, options);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const Regex regex = compiled(pattern, {bool(options & 1), bool(options & 2), bool(options & 4), 0});
        QCOMPARE(ranges(regex.matches(text)), expected);
    }

    void groupsAndRanges() {
        const Regex regex = compiled(QStringLiteral("(a)|(b)"));
        QCOMPARE(regex.groupCount(), 2);
        const auto match = regex.firstMatch(QStringLiteral("xb"));
        QVERIFY(match);
        QCOMPARE(match->range(), (TextRange{1, 1}));
        // When the second branch matches, the first group took no part. Its location is -1, which
        // sets it apart from a group that matched empty text. Index 0 is the whole match, so
        // groupCount() is 2 while index 2 is valid.
        QCOMPARE(match->groups[1].location, qsizetype(-1));
        QVERIFY(!match->participated(1));
        QCOMPARE(match->groups[2], (TextRange{1, 1}));

        const QString text = QStringLiteral("ab ab ab");
        const Regex ab = compiled(QStringLiteral("^ab"));
        // The range covers units 3 to 7. The caret matches at 3 because the region's start counts
        // as the start of the text, but not at 6, which is only the start of a word.
        QCOMPARE(ranges(ab.matches(text, TextRange{3, 5})), QStringLiteral("3+2")); // region bounds anchor
        QCOMPARE(ab.firstMatch(text, qsizetype(3)).has_value(), false); // the text's own start anchors
        // The search starts at 2, so the "b" at 1 is passed over and the one at 4 is found, with
        // its offset still counted from the start of the text.
        QCOMPARE(compiled(QStringLiteral("b")).firstMatch(text, qsizetype(2))->range(), (TextRange{4, 1}));
        // An offset past the text's eight units gives no match instead of an error.
        QVERIFY(!compiled(QStringLiteral("b")).firstMatch(text, qsizetype(100)));
    }

    void expandTemplate_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacementTemplate");
        QTest::addColumn<QString>("expected");
        const QString pair = QStringLiteral("(\\w+)=(\\w+)");
        // Twelve groups, the last three of them empty, so that references with two digits have
        // something to name.
        const QString twelve = QStringLiteral("(k)(e)(y)(=)(v)(a)(l)(u)(e)()()()");
        QTest::newRow("swap groups") << pair << "$2=$1"
                                     << "value=key";
        QTest::newRow("whole match") << pair << "[$0]"
                                     << "[key=value]";
        QTest::newRow("escaped dollar") << pair << "\\$1"
                                        << "$1";
        QTest::newRow("escaped backslash") << pair << "\\\\$1"
                                           << "\\key";
        QTest::newRow("escaped letter") << pair << "a\\nb"
                                        << "anb";
        QTest::newRow("dollar without digit") << pair << "$x$"
                                              << "$x$";
        QTest::newRow("trailing backslash") << pair << "$1\\"
                                            << "key\\";
        // The pattern has two groups, so "$12" cannot mean group 12. It is read as "$1" followed
        // by the character 2.
        QTest::newRow("longest valid group") << pair << "$12"
                                             << "key2";
        // A reference to a group that the pattern lacks expands to nothing and does not stay in
        // the text.
        QTest::newRow("missing group") << pair << "<$9>"
                                       << "<>";
        // Groups 12 and 10 exist and are empty. There is no group 13, so "$13" falls back to "$1",
        // which is "k", followed by a 3.
        QTest::newRow("two digit group") << twelve << "$12|$10|$13"
                                         << "||k3";
        QTest::newRow("non-participating group") << "(x)?(\\w+)"
                                                 << "<$1>$2"
                                                 << "<>key";
    }
    void expandTemplate() {
        QFETCH(QString, pattern);
        QFETCH(QString, replacementTemplate);
        QFETCH(QString, expected);
        const Regex regex = compiled(pattern);
        const QString text = QStringLiteral("key=value");
        const auto match = regex.firstMatch(text);
        QVERIFY(match);
        // The match holds positions, not text, so it has to be expanded against the same text it
        // was found in.
        QCOMPARE(regex.expandTemplate(text, *match, replacementTemplate), expected);
    }

    void replaceAllAndEscapedTemplate() {
        const Regex regex = compiled(QStringLiteral("(\\w+)=(\\w+)"));
        // Starting at -1 shows that replaceAll writes the count, also when it is 0.
        int count = -1;
        QCOMPARE(regex.replaceAll(QStringLiteral("a=b, c=d."), QStringLiteral("$2=$1"), &count),
                 QStringLiteral("b=a, d=c."));
        QCOMPARE(count, 2);
        QCOMPARE(regex.replaceAll(QStringLiteral("none"), QStringLiteral("x"), &count),
                 QStringLiteral("none"));
        QCOMPARE(count, 0);
        // The text holds two group references and a backslash, which would all change if the
        // template were not escaped.
        const QString literal = QStringLiteral("cost: $1 \\ $0");
        QCOMPARE(regex.replaceAll(QStringLiteral("a=b"), Regex::escapedTemplate(literal)), literal);
        // The pattern matches empty text at 0, 1 and 2, so a dash goes before, between and after
        // the two letters, which are kept.
        QCOMPARE(compiled(QStringLiteral("x*")).replaceAll(QStringLiteral("ab"), QStringLiteral("-")),
                 QStringLiteral("-a-b-"));
    }

    void timeLimitEndsSearchAsNoMatch() {
        // The run of 40 letters can be split among the nested repeats in a vast number of ways,
        // and each fails at the "b". The "ok" at 42 would match, so an empty result means that the
        // limit ended the entire search and not just one starting point.
        const QString text = QString(40, QLatin1Char('a')) + QStringLiteral("b ok");
        const Regex hostile = compiled(QStringLiteral("(a+)+$|ok"), {false, false, false, 10});
        QElapsedTimer timer;
        timer.start();
        QVERIFY(hostile.matches(text).isEmpty());
        QVERIFY(!hostile.firstMatch(text));
        QVERIFY(timer.elapsed() < 10000);
        // The same limit leaves an ordinary pattern alone, so the empty results above come from
        // the amount of work and not from the text.
        QCOMPARE(ranges(compiled(QStringLiteral("ok"), {false, false, false, 10}).matches(text)),
                 QStringLiteral("42+2"));
    }
};

QTEST_GUILESS_MAIN(TestRegex)
#include "tst_Regex.moc"
