#include "SpanDump.h"

#include "platform/Regex.h"
#include "syntax/CustomSpans.h"
#include "syntax/SyntaxGrammar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

namespace {
// The expression applied exactly as written: one ICU search, the first group that took part.
QList<SyntaxSpan> asWritten(const CustomLanguage& definition, const QString& text) {
    const SyntaxGrammar::Expression built = SyntaxGrammar::expression(definition);
    Regex::Options options;
    options.caseInsensitive = definition.caseInsensitive.value_or(false);
    const Result<Regex> regex = Regex::compile(built.pattern, options);
    if (!regex)
        return {};
    QList<SyntaxSpan> spans;
    for (const Regex::Match& match : regex->matches(text))
        for (int group = 1; group <= built.kinds.size(); ++group)
            if (match.participated(group)) {
                spans.append({match.range(), built.kinds[group - 1]});
                break;
            }
    return spans;
}

// Pieces chosen to meet every rule of the expression at its edges: escapes at line ends, every
// line terminator ICU knows, letters whose case folding changes their length (ß, ﬁ) or that
// only fold to a letter (U+0345, the Kelvin sign), numbers beyond ASCII, a surrogate pair.
const QStringList textPieces = {
    "a", "b", "s", "S", "ss", "ß", "k", "K", "\u212A", "x", "X", "e", "0", "1", "9", "0x1F", "\u0663",
    "\U0001D7D9", ".", "\"", "\"", "'", "'", "\\", "\\", "\n", "\n", "\r", "\v", "\f", "\u2028", "\u0085",
    " ", " ", "#", "/", "*", "-", "_", "é", "e\u0301", "ﬁ", "fi", "\u0345", "ι", "(", ")", ":", "+", "Ⅰ",
    "ⅰ", "if", "IF", "else", "std", "::", "move", "<!--", "-->", "\\\"",
};
const QStringList keywordPool = {
    "if", "IF", "else", "std", "std::move", "ss", "ß", "k", "K", "x+", "++", "a_b", "Ⅰ", "ι", "fi", "ﬁ",
    "é", "e\u0301", "0x", "1", "a b", "s::", "#x", "move", "\u0345", "\U0001D7D9", "-->", "S",
};
const QStringList lineComments = {"#", "//", "--", "ß", "S", "\\", "\"", "x", "::"};
const QList<std::pair<QString, QString>> blockComments = {
    {"/*", "*/"}, {"(*", "*)"}, {"<!--", "-->"}, {"ss", "SS"}, {"\"", "\""}, {"#", "#"}, {"a", "b"}, {"ß", "\n"},
};

QString pick(QRandomGenerator& random, const QStringList& list) { return list[random.bounded(qsizetype(list.size()))]; }

CustomLanguage randomDefinition(QRandomGenerator& random) {
    CustomLanguage d;
    d.name = QStringLiteral("Random");
    for (int n = random.bounded(7); n > 0; --n)
        d.keywords.append(pick(random, keywordPool));
    if (random.bounded(2))
        d.lineComment = pick(random, lineComments);
    if (random.bounded(2)) {
        const auto& [start, end] = blockComments[random.bounded(qsizetype(blockComments.size()))];
        d.blockCommentStart = start;
        d.blockCommentEnd = end;
    }
    if (const int flag = random.bounded(3); flag > 0)
        d.caseInsensitive = flag == 2;
    return d;
}

QString randomText(QRandomGenerator& random) {
    QString text;
    for (int n = random.bounded(40); n > 0; --n)
        text += pick(random, textPieces);
    return text;
}

QString describe(const CustomLanguage& d, const QString& text) {
    return QString::fromUtf8(QJsonDocument(d.toJson()).toJson(QJsonDocument::Compact)) + " over " +
           QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
}
} // namespace

class TestCustomSpans : public QObject {
    Q_OBJECT
private slots:
    // Many short random texts under many random definitions, each compared with the expression
    // applied as written; a mismatch prints the definition and the text that show it.
    void sameSpansAsTheExpression() {
        QRandomGenerator random(20261216);
        for (int round = 0; round < 250; ++round) {
            const CustomLanguage definition = randomDefinition(random);
            for (int sample = 0; sample < 10; ++sample) {
                const QString text = randomText(random);
                const QString expected = dump(asWritten(definition, text));
                const QString actual = dump(CustomSpans::of(definition, text));
                if (actual != expected)
                    QFAIL(qPrintable(describe(definition, text) + "\n   actual: " + actual + "\n expected: " + expected));
            }
        }
    }

    // Shapes the expression is slow on, at a size it still finishes, with the same spans.
    void sameSpansOnHostileShapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keywords");
        const QString prefix(95, u'p');
        QStringList shared;
        for (int i = 0; i < 200; ++i)
            shared.append(prefix + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        QTest::newRow("escaped quotes, never closed") << QStringLiteral("\\\"").repeated(2000) << QStringList{"if"};
        QTest::newRow("single quotes, never closed") << QStringLiteral("'\\'a").repeated(1000) << QStringList{};
        QTest::newRow("keywords sharing a long beginning")
            << (shared[7] + " " + prefix + "x " + shared[150] + "_ " + shared[199] + "\n").repeated(50) << shared;
        QTest::newRow("word keywords among others")
            << QStringLiteral("std::move(std) std ::move x++ ++x\n").repeated(100)
            << QStringList{"std", "std::move", "x++", "++", "move"};
    }
    void sameSpansOnHostileShapes() {
        QFETCH(QString, text);
        QFETCH(QStringList, keywords);
        CustomLanguage definition;
        definition.name = QStringLiteral("Hostile");
        definition.keywords = keywords;
        definition.lineComment = QStringLiteral("//");
        QCOMPARE(dump(CustomSpans::of(definition, text)), dump(asWritten(definition, text)));
    }

    // A stored definition is not validated again: an empty delimiter or keyword, which could
    // match nothing at all, still gives what the expression gives.
    void emptyPiecesFallBackToTheExpression() {
        CustomLanguage definition;
        definition.name = QStringLiteral("Odd");
        definition.keywords = {QString(), QStringLiteral("if")};
        definition.lineComment = QString();
        const QString text = QStringLiteral("if x # 'a' 12");
        QCOMPARE(dump(CustomSpans::of(definition, text)), dump(asWritten(definition, text)));
    }
};

QTEST_GUILESS_MAIN(TestCustomSpans)
#include "tst_CustomSpans.moc"
