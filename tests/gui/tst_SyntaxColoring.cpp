#include "main/SyntaxColoring.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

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

private:
    static const SyntaxColoring::Palette& palette() {
        static const SyntaxColoring::Palette colors = [] {
            SyntaxColoring::Palette result;
            for (size_t i = 0; i < result.size(); ++i)
                result[i] = QColor::fromHsv(int(i) * 36, 200, 200);
            return result;
        }();
        return colors;
    }
    // "start+length:kind" for each format of a block, in order.
    static QString dump(const QTextBlock& block) {
        QStringList parts;
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            const auto kind = std::find(palette().begin(), palette().end(), range.format.foreground().color());
            parts << QStringLiteral("%1+%2:%3").arg(range.start).arg(range.length).arg(kind - palette().begin());
        }
        return parts.join(' ');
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

QTEST_MAIN(SyntaxColoringTest)
#include "tst_SyntaxColoring.moc"
