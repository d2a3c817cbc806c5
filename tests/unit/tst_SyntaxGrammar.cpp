/*
 * Checks which spans SyntaxGrammar finds and what kind it gives them. Languages defined by a user
 * are installed from JSON, and their spans come from one regular expression whose capture groups
 * map to token kinds. Catalogue languages are answered by a script engine, and plain text gets no
 * spans. Expected results read start+length kind, joined by commas. Each test works on a new
 * in-memory store set as the shared Preferences, so a definition installed by one does not reach
 * the next.
 */
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "platform/Regex.h"
#include "syntax/PrismEngine.h"
#include "syntax/SyntaxGrammar.h"
#include "SpanDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// Builds a definition from defaults; insert() replaces a key already there, so a case names only
// what it changes. The name stays "Mine" unless overridden, which lets a second install replace
// the first.
QByteArray definition(const QJsonObject& fields) {
    QJsonObject object{{"name", "Mine"}, {"extensions", QJsonArray()}, {"keywords", QJsonArray()}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The installed language's spans, through the same path the editor takes.
QString customSpans(const QByteArray& json, const QString& text) {
    // A refused definition returns its error text in place of spans, so the failed comparison
    // shows the reason.
    const Result<Language> installed = CustomLanguage::install(json);
    if (!installed)
        return QStringLiteral("not installed: ") + installed.error().description;
    return dump(SyntaxGrammar(*installed).spans(text));
}
} // namespace

class TestSyntaxGrammar : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around every test function and every data row, so rows are
    // independent too.
    void init() { Preferences::setShared(std::make_unique<MemoryPreferences>()); }
    void cleanup() { Preferences::setShared(nullptr); }

    void custom_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QJsonArray ifElse{"if", "else"};
        // The match that starts first wins: the string at 4 swallows its own #, and the comment at
        // 12 swallows the keyword and number after it.
        QTest::newRow("line comment after a string holding its delimiter")
            << definition({{"lineComment", "#"}, {"keywords", ifElse}}) << "x = 'a # b' # if 0x1F" << "4+7 string, 12+9 comment";
        // `$` also matches before a final line break, so the span is 2+12 and the break at 14
        // stays outside.
        QTest::newRow("unclosed block comment runs to the end but a final line break")
            << definition({{"blockCommentStart", "/*"}, {"blockCommentEnd", "*/"}}) << "a /* open\nmore\n" << "2+12 comment";
        QTest::newRow("closed block comment across lines")
            << definition({{"blockCommentStart", "/*"}, {"blockCommentEnd", "*/"}}) << "/* a\nb */ 7" << "0+9 comment, 10+1 number";
        // A string may not cross a line end, so the lone quote at 4 matches nothing and scanning
        // goes on right after it, finding the keyword at 5.
        QTest::newRow("string unclosed on its line")
            << definition({{"keywords", ifElse}}) << "say \"if 1\nif" << "5+2 keyword, 8+1 number, 10+2 keyword";
        QTest::newRow("escapes inside strings") << definition({}) << "\"a\\\"b\" 'c\\'d'" << "0+6 string, 7+6 string";
        // Were "std" tried first, it would match alone and leave "::move" uncoloured.
        QTest::newRow("longer keyword first") << definition({{"keywords", QJsonArray{"std", "std::move"}}}) << "std::move(x)"
                                              << "0+9 keyword";
        QTest::newRow("keyword case ignored") << definition({{"keywords", QJsonArray{"begin"}}, {"caseInsensitive", true}})
                                              << "BEGIN" << "0+5 keyword";
        QTest::newRow("keyword case kept") << definition({{"keywords", QJsonArray{"begin"}}, {"caseInsensitive", false}})
                                           << "BEGIN begin" << "6+5 keyword";
        QTest::newRow("keyword case kept when absent") << definition({{"keywords", QJsonArray{"begin"}}}) << "BEGIN" << "";
        QTest::newRow("delimiters ignore case too") << definition({{"lineComment", "rem"}, {"caseInsensitive", true}})
                                                    << "REM 1\n2" << "0+5 comment, 6+1 number";
        // Letters, digits and underscores on either side rule a keyword out, and é counts as a
        // letter. Only the "if" between the dot and the parenthesis, at 13, qualifies.
        QTest::newRow("keyword only as a whole word")
            << definition({{"keywords", ifElse}}) << "endif if_x x.if( \u00e9if if2" << "13+2 keyword";
        // Keywords are taken literally: the dot in "a.b" must not match the x of "axb".
        QTest::newRow("keyword with pattern characters") << definition({{"keywords", QJsonArray{"c++", "a.b"}}})
                                                         << "c++ axb a.b" << "0+3 keyword, 8+3 keyword";
        // "1.a" gives only the 1, as a fraction needs a digit. "x1" and "0x" give nothing, since
        // the number would begin or end inside a word.
        QTest::newRow("numbers") << definition({}) << "1.5 1.a x1 0XFF 0x 12" << "0+3 number, 4+1 number, 11+4 number, 19+2 number";
        QTest::newRow("no delimiters and no keywords") << definition({}) << "\"s\" 'q' 42 if" << "0+3 string, 4+3 string, 8+2 number";
    }
    void custom() {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(customSpans(json, text), expected);
    }

    // Pins the exact pattern text. Alternatives are tried from left to right at one position, so
    // their order decides: with `--` and `--[[` as delimiters, the line comment would win if it
    // came before the block comment.
    void expressionIsBuiltInEntryOrder() {
        CustomLanguage mine;
        mine.name = QStringLiteral("Mine");
        mine.blockCommentStart = QStringLiteral("(*");
        mine.blockCommentEnd = QStringLiteral("*)");
        mine.lineComment = QStringLiteral("--");
        // By user-perceived length: "abc" (3) before "e\u0301e\u0301" (2, four UTF-16 units) before
        // "ab" (2, later in the definition).
        mine.keywords = {QStringLiteral("e\u0301e\u0301"), QStringLiteral("ab"), QStringLiteral("abc")};
        const QString string = QStringLiteral("\"(?:\\\\.|[^\"\\\\\\n])*\"|'(?:\\\\.|[^'\\\\\\n])*'");
        // Guards the heavily escaped literal above against a slip: 19 characters for each kind of
        // quote and the bar between them.
        QCOMPARE(string.size(), 39);
        const auto e = [](const char* literal) { return Regex::escapedPattern(QString::fromUtf8(literal)); };
        const SyntaxGrammar::Expression built = SyntaxGrammar::expression(mine);
        QCOMPARE(built.pattern, "(" + e("(*") + "[\\s\\S]*?(?:" + e("*)") + "|$))|(" + e("--") + "[^\\n]*)|(" + string +
                                    ")|((?<![\\p{L}\\p{N}_])(?:" + e("abc") + "|" + e("e\u0301e\u0301") + "|" + e("ab") +
                                    ")(?![\\p{L}\\p{N}_]))|(\\b(?:0[xX][\\da-fA-F]+|\\d+(?:\\.\\d+)?)\\b)");
        // One kind per capture group, in group order; this is how a matched group turns into a
        // token kind.
        QCOMPARE(built.kinds, (QList<Token>{Token::comment, Token::comment, Token::string, Token::keyword, Token::number}));

        // Groups count only the entries present.
        const SyntaxGrammar::Expression bare = SyntaxGrammar::expression(CustomLanguage{});
        // Without delimiters and keywords, string becomes group 1 and number group 2. An entry
        // left empty must take no place in either list.
        QCOMPARE(bare.kinds, (QList<Token>{Token::string, Token::number}));
    }

    // The same Language value is used before and after the removal, so the definition cannot be
    // carried inside it.
    void removedDefinitionGivesNoSpans() {
        const Result<Language> installed = CustomLanguage::install(definition({{"keywords", QJsonArray{"if"}}}));
        QVERIFY(installed.ok());
        QCOMPARE(dump(SyntaxGrammar(*installed).spans(QStringLiteral("if"))), "0+2 keyword");
        CustomLanguage::removeAll();
        QCOMPARE(dump(SyntaxGrammar(*installed).spans(QStringLiteral("if"))), "");
    }

    void editedDefinitionTakesEffectAtOnce() {
        const Result<Language> installed = CustomLanguage::install(definition({{"keywords", QJsonArray{"if"}}}));
        const SyntaxGrammar grammar(*installed);
        // The grammar was made before this install and still has to follow it: "if" is no longer a
        // keyword and "then" at 3 is.
        QVERIFY(CustomLanguage::install(definition({{"keywords", QJsonArray{"then"}}})).ok());
        QCOMPARE(dump(grammar.spans(QStringLiteral("if then"))), "3+4 keyword");
    }

    // The text holds a number, a string and a comment, so an empty result can only come from the
    // language being plain.
    void plainTextHasNoSpans() {
        QCOMPARE(dump(SyntaxGrammar(Language::plain()).spans(QStringLiteral("int x = 1; // \"c\""))), "");
    }

    void catalogueLanguageGoesToTheScript() {
        const Language python{QStringLiteral("python"), QStringLiteral("Python"), QStringLiteral("python"), {}, {}, {}};
        // Only the listed kinds are reported; the parentheses and the colon get no span.
        QCOMPARE(dump(SyntaxGrammar(python).spans(QStringLiteral("def f(): return 'x'  # c"))),
                 "0+3 keyword, 4+1 function, 9+6 keyword, 16+3 string, 21+3 comment");

        // An engine of the caller's own answers instead of the shared one; plain text asks none.
        PrismEngine engine(QByteArray("function aeTokens(id, grammar, text) { return [[1, 2, 'number']]; }"));
        QVERIFY(engine.ready());
        // The text contains no number, so this span can come only from the caller's engine.
        QCOMPARE(dump(SyntaxGrammar(python).spans(QStringLiteral("def f()"), &engine)), "1+2 number");
        QCOMPARE(dump(SyntaxGrammar(Language::plain()).spans(QStringLiteral("def f()"), &engine)), "");
    }
};

QTEST_GUILESS_MAIN(TestSyntaxGrammar)
#include "tst_SyntaxGrammar.moc"
