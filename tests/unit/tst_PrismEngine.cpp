/*
 * Feeds small scripts to PrismEngine and checks which spans come back and what gets logged. Each
 * script defines, or fails to define, the function aeTokens that the engine calls with a language
 * id, a grammar and a text. Spans are compared in dumped form, where "5+2 string" is a span of two
 * UTF-16 units from offset 5. Tests that check messages create their LogCapture before the engine,
 * so that errors raised while the script loads are caught too. The last test turns to the shared
 * engine and its bundled script.
 */
#include "platform/Log.h"
#include "syntax/PrismEngine.h"
#include "LogCapture.h"
#include "SpanDump.h"

#include <QtTest>

namespace {
Language language(const QString& grammar) {
    return Language{QStringLiteral("lang-id"), QStringLiteral("Lang"), grammar, {}, {}, {}};
}
} // namespace

class TestPrismEngine : public QObject {
    Q_OBJECT

private slots:
    // Readiness hangs on whether aeTokens is a function once the script has run, not on whether
    // the script ran to its end. A missing or undecodable script and one without the function
    // leave the engine unready without a log line; a JavaScript exception is logged in either
    // case.
    void loading_data() {
        QTest::addColumn<std::optional<QByteArray>>("script");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QStringList>("logged");
        const QByteArray entry = "function aeTokens(id, grammar, text) { return [[0, 1, 'keyword']]; }\n";
        QTest::newRow("defines aeTokens") << std::optional(entry) << true << QStringList();
        QTest::newRow("missing script") << std::optional<QByteArray>() << false << QStringList();
        // The bad bytes stand in a comment, where they could not upset the JavaScript itself, so
        // it is the decoding that turns the script down.
        QTest::newRow("not UTF-8") << std::optional(entry + "// \xff\xfe\n") << false << QStringList();
        QTest::newRow("no aeTokens") << std::optional(QByteArray("var other = 1;")) << false << QStringList();
        QTest::newRow("aeTokens undefined") << std::optional(QByteArray("var aeTokens;")) << false << QStringList();
        QTest::newRow("throws after defining aeTokens")
            << std::optional(entry + "throw new Error('late');") << true << QStringList{"Kelpad syntax engine: Error: late"};
        // Hoisting declares aeTokens before the throw, but the assignment after it never runs, so
        // its value is still undefined.
        QTest::newRow("throws before defining aeTokens")
            << std::optional(QByteArray("throw new TypeError('early');\nvar aeTokens = function () { return []; };")) << false
            << QStringList{"Kelpad syntax engine: TypeError: early"};
        QTest::newRow("syntax error") << std::optional(QByteArray("function (")) << false
                                      << QStringList{"Kelpad syntax engine: SyntaxError: Function statements must have a name."};
    }
    void loading() {
        QFETCH(std::optional<QByteArray>, script);
        QFETCH(bool, ready);
        QFETCH(QStringList, logged);
        LogCapture log;
        PrismEngine engine(script);
        QCOMPARE(engine.ready(), ready);
        QCOMPARE(log.lines, logged);
        // An engine that is not ready still accepts calls and answers with no spans.
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("abc"))), ready ? "0+1 keyword" : "");
    }

    // What aeTokens returns for the text "0123456789", and the spans that remain.
    void results_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // The text is 10 units long. 8+3 ends at 11 and is dropped, while 7+3 and 1+9 end exactly
        // at 10 and stay. Fractions are cut off, so 2.9 and 3.2 become 2+3. Empty or negative
        // ranges, kinds that are unknown or in the wrong case, a length given as a string and
        // entries that are no triple are dropped one by one without losing their neighbours.
        QTest::newRow("generic form, checked one by one")
            << "[[3, 0, 'keyword'], [-1, 2, 'keyword'], [8, 3, 'number'], [7, 3, 'number'], [2.9, 3.2, 'string'],"
               " [0, 1, 'Keyword'], [0, 1, 'punctuation'], [0, 1], 'x', null, [0, '1', 'string'], [1, 9, 'comment']]"
            << "7+3 number, 2+3 string, 1+9 comment";
        // Spans are not sorted, merged or stripped of duplicates.
        QTest::newRow("overlapping, in the order returned") << "[[5, 2, 'string'], [0, 9, 'comment'], [5, 2, 'string']]"
                                                            << "5+2 string, 0+9 comment, 5+2 string";
        // Each three numbers are start, length and kind, here 2 for keyword and 8 for variable. Of
        // the six triples, 3+0 is empty, 4+7 ends at 11, and the kinds 9 and -1 are out of range,
        // which leaves the first and the last.
        QTest::newRow("flat triples") << "new Int32Array([0, 2, 2, 3, 0, 1, 4, 7, 3, 1, 1, 9, 1, 1, -1, 8, 2, 8])"
                                      << "0+2 keyword, 8+2 variable";
        // The view holds 0, 1, 0, 5: one triple and an incomplete rest that is ignored. Reading
        // from the start of the buffer instead would find 9+9, which lies outside the text, and
        // give no span.
        QTest::newRow("flat triples, view into a larger buffer") << "new Int32Array([9, 9, 9, 0, 1, 0, 5]).subarray(3)"
                                                                 << "0+1 comment";
        QTest::newRow("other typed array") << "new Float64Array([0, 2, 2])" << "";
        // Having a length and an index 0 is not enough; the result must be a real array or an
        // Int32Array.
        QTest::newRow("not an array") << "({0: [0, 1, 'string'], length: 1})" << "";
        QTest::newRow("null") << "null" << "";
        QTest::newRow("a number") << "5" << "";
        QTest::newRow("no value") << "undefined" << "";
    }
    void results() {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        LogCapture log;
        PrismEngine engine(QStringLiteral("function aeTokens(id, grammar, text) { return %1; }").arg(body).toUtf8());
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("0123456789"))), expected);
        // Unusable results are dropped silently; only exceptions and the call limit are expected
        // in the log.
        QVERIFY(log.lines.isEmpty());
    }

    void argumentsAndOffsetsAreUtf16() {
        // The script sees the id, the grammar and the text, and its string indices are the text
        // view's UTF-16 offsets, astral characters counting two.
        PrismEngine engine(QByteArray("function aeTokens(id, grammar, text) {\n"
                                      "  if (id !== 'lang-id' || grammar !== 'gram') return [];\n"
                                      "  var at = text.indexOf('x');\n"
                                      "  return [[at, 1, 'keyword'], [text.length - 2, 2, 'string']];\n"
                                      "}\n"));
        // Each emoji takes two units, so a is at 2, x at 5 and the last emoji at 6, in a text of
        // length 8.
        const QString text = QStringLiteral("\U0001F600a\U0001F600x\U0001F600");
        QCOMPARE(dump(engine.spans(language(QStringLiteral("gram")), text)), "5+1 keyword, 6+2 string");
        QCOMPARE(dump(engine.spans(language(QStringLiteral("other")), text)), "");
    }

    void throwingCallIsLoggedEachTime() {
        LogCapture log;
        // The first message reads "call 1", so neither loading the script nor asking ready() calls
        // aeTokens. A call that throws does not disable the engine: the third one succeeds.
        PrismEngine engine(QByteArray("var calls = 0;\n"
                                      "function aeTokens() { if (++calls < 3) throw 'call ' + calls; return [[0, 1, 'type']]; }"));
        QVERIFY(engine.ready());
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("ab"))), "");
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("ab"))), "");
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("ab"))), "0+1 type");
        QCOMPARE(log.lines, (QStringList{"Kelpad syntax engine: call 1", "Kelpad syntax engine: call 2"}));
    }

    void exceptionWithoutStringForm() {
        LogCapture log;
        // Turning this exception into text throws again, so the engine has to fall back to a fixed
        // message.
        PrismEngine engine(QByteArray("function aeTokens() { throw { toString: function () { throw 1; } }; }"));
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("ab"))), "");
        QCOMPARE(log.lines, QStringList{"Kelpad syntax engine: unknown JavaScript error"});
    }

    // A text that runs away ends at the call limit with no spans and one log line; the engine
    // answers the next call.
    void callLimitEndsARunawayCall() {
        LogCapture log;
        // Only the first call loops. The second finds the counter at 2, which shows that the
        // script's globals survive the forced stop; a reloaded script would loop again.
        PrismEngine engine(QByteArray("var calls = 0;\n"
                                      "function aeTokens() { if (++calls === 1) for (;;) {} return [[0, 1, 'number']]; }"),
                           std::chrono::milliseconds(200));
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("ab"))), "");
        QCOMPARE(log.lines, QStringList{"Kelpad syntax engine: colouring stopped after 0.2 s"});
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("ab"))), "0+1 number");
    }

    // The text a script keeps is its own copy: the caller's characters may change or go once
    // the call has returned. Also when the script replaces Array.prototype.join, which the
    // engine uses to make that copy.
    void keptTextIsTheScriptsOwn_data() {
        QTest::addColumn<QByteArray>("prelude");
        QTest::addColumn<int>("length");
        QTest::newRow("one character") << QByteArray() << 1;
        QTest::newRow("100,000 characters") << QByteArray() << 100'000;
        QTest::newRow("join replaced") << QByteArray("Array.prototype.join = function () { return this[0]; };\n") << 100'000;
    }

    void keptTextIsTheScriptsOwn() {
        QFETCH(QByteArray, prelude);
        QFETCH(int, length);
        PrismEngine engine(prelude + "var kept = null;\n"
                                     "function aeTokens(id, grammar, text) {\n"
                                     "  if (grammar === 'keep') { kept = text; return []; }\n"
                                     "  return [[0, kept.length, kept.charAt(0) === 'a' ? 'number' : 'keyword']];\n"
                                     "}\n");
        std::vector<char16_t> characters(size_t(length), u'a');
        {
            // fromRawData does not copy, so the engine is handed the vector's own memory.
            const QString borrowed = QString::fromRawData(reinterpret_cast<const QChar*>(characters.data()), length);
            QCOMPARE(dump(engine.spans(language(QStringLiteral("keep")), borrowed)), "");
        }
        // The vector stays alive, so a script still reading this memory would find z rather than a
        // and answer "keyword".
        std::fill(characters.begin(), characters.end(), u'z');
        // The second text is as long as the kept one because the script returns the kept length as
        // a span, which would be dropped if it ran past the end of this text.
        QCOMPARE(dump(engine.spans(language(QStringLiteral("ask")), QString(length, QLatin1Char('b')))),
                 QStringLiteral("0+%1 number").arg(length));
    }

    void globalStateLastsBetweenCalls() {
        // The counter reaches 2 on the second call, so a length of 1 there would mean the script
        // had been loaded afresh.
        PrismEngine engine(QByteArray("var n = 0; function aeTokens() { n++; return [[0, n, 'number']]; }"));
        engine.spans(language(QStringLiteral("g")), QStringLiteral("abc"));
        QCOMPARE(dump(engine.spans(language(QStringLiteral("g")), QStringLiteral("abc"))), "0+2 number");
    }

    void sharedEngineUsesTheBundledScript() {
        PrismEngine& engine = PrismEngine::shared();
        QVERIFY(engine.ready());
        QCOMPARE(&engine, &PrismEngine::shared());
        const Language c{QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("c"), {}, {}, {}};
        // The operator is at 6, the number covers 8 to 11 and the comment 14 to 20, without the
        // line break. The name x and the semicolon get no span.
        QCOMPARE(dump(engine.spans(c, QStringLiteral("int x = 0x1F; // note\n"))),
                 "0+3 keyword, 6+1 operator, 8+4 number, 14+7 comment");
        QCOMPARE(dump(engine.spans(language(QStringLiteral("no-such-grammar")), QStringLiteral("int x;"))), "");
    }
};

QTEST_GUILESS_MAIN(TestPrismEngine)
#include "tst_PrismEngine.moc"
