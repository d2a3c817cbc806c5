/*
 * Checks AnsiColoring::render by giving it a text, syntax spans and a palette whose colours encode
 * their own token, then turning the escapes in the output back into readable tags. The palette and
 * the decoding dump are two halves of one code, so a change to the colour scheme has to be made in
 * both. The table rows compare tagged text, while a separate slot compares raw bytes, because the
 * tags do not show how a colour component becomes a number.
 */
#include "appearance/AnsiColoring.h"
#include "appearance/EditorTheme.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Token k is drawn in 0x0000kk+1, plain text in 0xEEEEEE, so each escape names its kind.
AnsiColoring::Palette palette(bool operatorLikeText = false) {
    AnsiColoring::Palette p;
    for (Token token : Tokens::all)
        p.tokens[size_t(token)] = EditorTheme::rgb(quint32(token) + 1);
    p.text = EditorTheme::rgb(0xEEEEEE);
    // Gives operators the colour of plain text, for the row that expects no new escape where the
    // colour stays the same.
    if (operatorLikeText)
        p.tokens[size_t(Token::op)] = p.text;
    return p;
}

// The output with every escape written as <kind>, <text> or <reset>.
QString dump(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression escape(QStringLiteral("\x1b\\[(?:38;2;(\\d+);(\\d+);(\\d+))?(?:0)?m"));
    QString out;
    qsizetype last = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        // A reset carries no colour, so group 1 took no part in the match and reads as empty.
        if (m.captured(1).isEmpty()) {
            out += QStringLiteral("<reset>");
        } else if (m.captured(1) == QLatin1String("238")) {
            out += QStringLiteral("<text>");
        } else {
            // Token colours have red 0, and their blue is the token value plus 1, so blue 3 names
            // Tokens::all[2]. This holds only while Tokens::all lists the tokens in the order of
            // their values.
            out += QLatin1Char('<') + Tokens::name(Tokens::all[m.captured(3).toUInt() - 1]) + QLatin1Char('>');
        }
    }
    // The text after the last escape is kept, so output that lacks its final reset shows up as a
    // mismatch.
    return out + text.mid(last);
}

SyntaxSpan span(qsizetype location, qsizetype length, Token token) { return {{location, length}, token}; }
} // namespace

class TestAnsiColoring : public QObject {
    Q_OBJECT
private slots:
    void render_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<SyntaxSpan>>("spans");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("operatorLikeText");
        // Empty text gives no bytes, not even a reset, although a span is passed.
        QTest::newRow("empty text") << QString() << QList<SyntaxSpan>{span(0, 3, Token::string)} << QString() << false;
        QTest::newRow("no spans") << QStringLiteral("a b\n") << QList<SyntaxSpan>{} << QStringLiteral("<text>a b\n<reset>") << false;
        QTest::newRow("spans and gaps")
            << QStringLiteral("int x = 1;") << QList<SyntaxSpan>{span(0, 3, Token::keyword), span(8, 1, Token::number)}
            << QStringLiteral("<keyword>int<text> x = <number>1<text>;<reset>") << false;
        // The variable span takes units 3 to 6 from the string and the function span takes unit 5
        // from the variable. Each outer colour has to come back once the inner span ends.
        QTest::newRow("later span paints over earlier")
            << QStringLiteral("\"a ${b} c\"")
            << QList<SyntaxSpan>{span(0, 10, Token::string), span(3, 4, Token::variable), span(5, 1, Token::function)}
            << QStringLiteral("<string>\"a <variable>${<function>b<variable>}<string> c\"<reset>") << false;
        QTest::newRow("earlier span under a later wider one")
            << QStringLiteral("abcdef") << QList<SyntaxSpan>{span(2, 1, Token::number), span(0, 6, Token::comment)}
            << QStringLiteral("<comment>abcdef<reset>") << false;
        QTest::newRow("unsorted")
            << QStringLiteral("abcdef") << QList<SyntaxSpan>{span(4, 2, Token::type), span(0, 2, Token::markup)}
            << QStringLiteral("<markup>ab<text>cd<type>ef<reset>") << false;
        // The span at -2 covers -2, -1 and 0, so only unit 0 is painted. The one at 2 is cut to
        // the single unit left, and the last two paint nothing.
        QTest::newRow("out of range parts dropped")
            << QStringLiteral("abc") << QList<SyntaxSpan>{span(-2, 3, Token::string), span(2, 50, Token::number), span(1, 0, Token::type), span(9, 2, Token::type)}
            << QStringLiteral("<string>a<text>b<number>c<reset>") << false;
        QTest::newRow("same colour prints one escape")
            << QStringLiteral("a+b") << QList<SyntaxSpan>{span(1, 1, Token::op)} << QStringLiteral("<text>a+b<reset>") << true;
        QTest::newRow("non-ASCII kept")
            << QStringLiteral("é 中") << QList<SyntaxSpan>{span(2, 1, Token::string)} << QStringLiteral("<text>é <string>中<reset>") << false;
        // Locations count UTF-16 units: a is 0, the emoji is 1 and 2, b is 3. The span starts on
        // the emoji's second half, so the pair keeps the colour of its first half and the string
        // colour begins at b.
        QTest::newRow("surrogate pair not split")
            << QStringLiteral("a\U0001F600b") << QList<SyntaxSpan>{span(2, 2, Token::string)}
            << QStringLiteral("<text>a\U0001F600<string>b<reset>") << false;
    }

    void render() {
        QFETCH(QString, text);
        QFETCH(QList<SyntaxSpan>, spans);
        QFETCH(QString, expected);
        QFETCH(bool, operatorLikeText);
        const QByteArray out = AnsiColoring::render(text, spans, palette(operatorLikeText));
        QCOMPARE(dump(out), expected);
    }

    void escapeCarriesTheColour() {
        AnsiColoring::Palette p = palette();
        // Half of 255 is 127.5 and is expected as 128, so the escape rounds, whereas
        // Color::truncatedRGB cuts the same component to 127.
        p.tokens[size_t(Token::keyword)] = Color::calibrated(1.0, 0.5, 0.0);
        QCOMPARE(AnsiColoring::render(QStringLiteral("if"), {span(0, 2, Token::keyword)}, p),
                 QByteArray("\x1b[38;2;255;128;0mif\x1b[0m"));
    }
};

QTEST_GUILESS_MAIN(TestAnsiColoring)
#include "tst_AnsiColoring.moc"
