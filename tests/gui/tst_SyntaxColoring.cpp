#include "main/SyntaxColoring.h"
#include "syntax/Language.h"
#include "tests/support/DistinctPalette.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

Q_DECLARE_METATYPE(Language)

// Syntax colours are display-only formats: they never touch the text or the undo history, a
// later span wins over an earlier one, and a block painted on demand shows exactly what
// colouring every block at once shows.
class SyntaxColoringTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { delete view; }

    void formatsFollowSpansByBlock();
    void displayOnly();
    void visibleBlocksFirstSameResult();
    void emptySpansRemoveColours();
    void blocksFindTheirSpansAfterEdits();
    void coloursMoveWithEdits_data();
    void coloursMoveWithEdits();
    void onlyTheLastOfManyEditsShows();
    void resultAfterLanguageChangeIsDropped_data();
    void resultAfterLanguageChangeIsDropped();

private:
    static const SyntaxColoring::Palette& palette() { return distinctPalette(); }
    // "start+length:kind" for each format of a block, in order.
    static QString dump(const QTextBlock& block) {
        QStringList parts;
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            const auto kind = std::find(palette().begin(), palette().end(), range.format.foreground().color());
            parts << QStringLiteral("%1+%2:%3").arg(range.start).arg(range.length).arg(kind - palette().begin());
        }
        return parts.join(' ');
    }

    // Takes about 300 ms per call, then colours the whole text: a keyword for language "a", a
    // string for any other.
    static std::optional<QByteArray> slowScript() {
        return QByteArray("function aeTokens(id, grammar, text) {"
                          "  var start = Date.now(); while (Date.now() - start < 300) {}"
                          "  return [[0, text.length, id === 'a' ? 'keyword' : 'string']]; }");
    }
    static Language scripted(const QString& id) { return Language{id, id, QStringLiteral("g"), {}, {}, {}}; }
    void useSlowScript() {
        delete view;
        view = new QPlainTextEdit;
        coloring = new SyntaxColoring(view, slowScript());
    }

    QPlainTextEdit* view = nullptr;
    SyntaxColoring* coloring = nullptr;
};

void SyntaxColoringTest::init() {
    view = new QPlainTextEdit;
    view->resize(400, 200);
    coloring = new SyntaxColoring(view);
}

void SyntaxColoringTest::formatsFollowSpansByBlock() {
    view->setPlainText("int x; /* one\ntwo */ y\nz");
    const QList<SyntaxSpan> spans{{{0, 3}, Token::keyword},
                                  {{7, 14}, Token::comment}, // crosses the first line break
                                  {{1, 1}, Token::string},   // later, overlapping: listed after
                                  {{23, 1}, Token::variable}};
    coloring->apply(spans, palette());
    coloring->applyAll();
    const QTextDocument* document = view->document();
    QCOMPARE(dump(document->findBlockByNumber(0)), QStringLiteral("0+3:2 7+6:0 1+1:1"));
    QCOMPARE(dump(document->findBlockByNumber(1)), QStringLiteral("0+7:0"));
    QCOMPARE(dump(document->findBlockByNumber(2)), QStringLiteral("0+1:8"));
}

void SyntaxColoringTest::displayOnly() {
    view->setPlainText("abc\ndef");
    view->document()->setModified(false);
    QSignalSpy changed(view, &QPlainTextEdit::textChanged);
    coloring->apply({{{0, 5}, Token::keyword}}, palette());
    coloring->applyAll();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(view->document()->availableUndoSteps(), 0);
    QVERIFY(!view->document()->isModified());
    QCOMPARE(view->toPlainText(), QStringLiteral("abc\ndef"));

    // The next edit reports only itself.
    QSignalSpy change(view->document(), &QTextDocument::contentsChange);
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("!");
    QCOMPARE(change.count(), 1);
    QCOMPARE(change.first(), QVariantList({7, 0, 1}));
}

void SyntaxColoringTest::visibleBlocksFirstSameResult() {
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("word %1 more").arg(i);
    view->setPlainText(lines.join('\n'));
    QList<SyntaxSpan> spans;
    for (int i = 0, start = 0; i < lines.size(); start += int(lines[i].size()) + 1, ++i)
        spans.append({{start + 5, 2}, Tokens::all[size_t(i % 9)]});
    coloring->apply(spans, palette());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTest::qWait(50);

    const QTextDocument* document = view->document();
    const int firstShown = view->cursorForPosition(QPoint(0, 0)).blockNumber();
    QVERIFY(!dump(document->findBlockByNumber(firstShown)).isEmpty());
    QVERIFY(dump(document->findBlockByNumber(1500)).isEmpty()); // not painted yet

    view->verticalScrollBar()->setValue(1500);
    QTest::qWait(50);
    const int scrolledTo = view->cursorForPosition(QPoint(0, 0)).blockNumber();
    QVERIFY(scrolledTo > 1000);
    QCOMPARE(dump(document->findBlockByNumber(scrolledTo)), QStringLiteral("5+2:%1").arg(scrolledTo % 9));

    coloring->applyAll();
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(dump(document->findBlockByNumber(i)), QStringLiteral("5+2:%1").arg(i % 9));
}

void SyntaxColoringTest::emptySpansRemoveColours() {
    view->setPlainText("one\ntwo");
    coloring->apply({{{0, 7}, Token::string}}, palette());
    coloring->applyAll();
    QVERIFY(!dump(view->document()->lastBlock()).isEmpty());
    coloring->apply({}, palette());
    coloring->applyAll();
    QVERIFY(dump(view->document()->firstBlock()).isEmpty());
    QVERIFY(dump(view->document()->lastBlock()).isEmpty());
}

// Blocks take their formats only when shown: one that waited through edits above it gets the
// spans as they moved, nested ones included, and a span it starts inside of.
void SyntaxColoringTest::blocksFindTheirSpansAfterEdits() {
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("word %1 more").arg(i);
    view->setPlainText(lines.join('\n'));
    QList<SyntaxSpan> spans;
    for (int i = 0, start = 0; i < lines.size(); start += int(lines[i].size()) + 1, ++i) {
        if (i % 100 == 0) // a whole line with a token nested in it, listed after it
            spans.append({{start, lines[i].size()}, Token::string});
        if (i % 100 == 50) // from the end of the line before into this one
            spans.append({{start - 2, 4}, Token::comment});
        spans.append({{start + 5, 2}, Tokens::all[size_t(i % 9)]});
    }
    coloring->apply(spans, palette());
    QTextCursor cursor(view->document());
    cursor.insertText(QStringLiteral("new line\n"));
    cursor.setPosition(view->document()->findBlockByNumber(3).position());
    cursor.insertText(QStringLiteral("\n"));
    coloring->applyAll();
    const QTextDocument* document = view->document();
    QCOMPARE(dump(document->findBlockByNumber(0)), QString());
    QCOMPARE(dump(document->findBlockByNumber(3)), QString()); // the line typed in
    for (int i = 0; i < lines.size(); ++i) {
        QString expected;
        if (i % 100 == 0)
            expected = QStringLiteral("0+%1:1 ").arg(lines[i].size());
        if (i % 100 == 50)
            expected = QStringLiteral("0+2:0 ");
        expected += QStringLiteral("5+2:%1").arg(i % 9);
        if (i % 100 == 49) // the comment's last character here; its line break is no block's
            expected += QStringLiteral(" %1+1:0").arg(lines[i].size() - 1);
        QCOMPARE(dump(document->findBlockByNumber(i + (i < 2 ? 1 : 2))), expected);
    }
}

void SyntaxColoringTest::coloursMoveWithEdits_data() {
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("inside a span") << 5 << "XY" << QStringList{"0+3:2 4+1:1 7+2:1 10+3:3"};
    QTest::newRow("a line break inside a span") << 5 << "\n" << QStringList{"0+3:2 4+1:1", "0+2:1 3+3:3"};
    QTest::newRow("at a span's start") << 4 << "Z" << QStringList{"0+3:2 5+3:1 9+3:3"};
}

void SyntaxColoringTest::coloursMoveWithEdits() {
    QFETCH(int, at);
    QFETCH(QString, inserted);
    QFETCH(QStringList, blocks);
    view->setPlainText("abc def ghi");
    coloring->apply({{{0, 3}, Token::keyword}, {{4, 3}, Token::string}, {{8, 3}, Token::number}}, palette());
    coloring->applyAll();
    QTextCursor cursor(view->document());
    cursor.setPosition(at);
    cursor.insertText(inserted);
    const auto shown = [this] {
        QStringList dumps;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            dumps << dump(block);
        return dumps;
    };
    // The blocks an edit starts and ends in have their colours before Qt lays them out after
    // the edit, with no paint in between: a long line is then laid out once per keystroke.
    QCOMPARE(shown(), blocks);
    coloring->applyAll();
    QCOMPARE(shown(), blocks);
}

// Ten edits while a slow colouring runs: only the colours of the last text are ever shown.
void SyntaxColoringTest::onlyTheLastOfManyEditsShows() {
    useSlowScript();
    QSignalSpy coloured(coloring, &SyntaxColoring::coloured);
    view->setPlainText("x");
    coloring->recolor(view->toPlainText(), scripted("a"), palette(), true);
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(30);
        QTextCursor cursor(view->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText("y");
        coloring->recolor(view->toPlainText(), scripted("a"), palette(), true);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!coloring->busy(), 30000);
    QTest::qWait(100);
    QCOMPARE(coloured.count(), 1);
    coloring->applyAll();
    QCOMPARE(dump(view->document()->firstBlock()), QStringLiteral("0+11:2"));
    QCOMPARE(coloring->currentSpans(scripted("a")).value_or(QList<SyntaxSpan>()).size(), 1);
}

void SyntaxColoringTest::resultAfterLanguageChangeIsDropped_data() {
    QTest::addColumn<Language>("changedTo");
    QTest::addColumn<QString>("shown");
    QTest::newRow("another language") << scripted("b") << "0+5:1";
    QTest::newRow("plain text") << Language::plain() << "";
}

void SyntaxColoringTest::resultAfterLanguageChangeIsDropped() {
    QFETCH(Language, changedTo);
    QFETCH(QString, shown);
    useSlowScript();
    QSignalSpy coloured(coloring, &SyntaxColoring::coloured);
    view->setPlainText("hello");
    coloring->recolor(view->toPlainText(), scripted("a"), palette(), true);
    QTest::qWait(50);
    coloring->recolor(view->toPlainText(), changedTo, palette(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!coloring->busy(), 30000);
    QTest::qWait(500); // long enough for the first job's spans to have come, were they sent
    QCOMPARE(coloured.count(), 1);
    coloring->applyAll();
    QCOMPARE(dump(view->document()->firstBlock()), shown);
    QVERIFY(!coloring->currentSpans(scripted("a")));
}

QTEST_MAIN(SyntaxColoringTest)
#include "tst_SyntaxColoring.moc"
