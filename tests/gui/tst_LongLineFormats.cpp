#include "main/LongLineFormats.h"
#include "main/SyntaxColoring.h"
#include "syntax/SyntaxSpan.h"
#include "tests/support/DistinctPalette.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

// A long line with many colours shows, wherever it is scrolled to and after edits, exactly the
// colours its spans give the part on screen, though its layout holds only those near the
// screen; long lines are laid out without optional shaping, scripts that need it still shaped.
class TestLongLineFormats : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { delete view; }
    void shownStretchHasTheSpansColours_data();
    void shownStretchHasTheSpansColours();
    void windowFollowsEdits_data();
    void windowFollowsEdits();
    void longLinesSkipOnlyOptionalShaping();

private:
    static const SyntaxColoring::Palette& palette() { return distinctPalette(); }
    // The colour each span list gives `offset`, invalid for none: the last span over it wins.
    static QColor spanColour(const QList<SyntaxSpan>& spans, qsizetype offset) {
        QColor colour;
        for (const SyntaxSpan& span : spans)
            if (span.range.contains(offset))
                colour = palette()[size_t(span.token)];
        return colour;
    }
    // The colour the layout of `block` paints at `offset`, invalid for none.
    static QColor layoutColour(const QTextBlock& block, int offset) {
        QColor colour;
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.hasProperty(QTextFormat::ForegroundBrush) && range.start <= offset &&
                offset < range.start + range.length)
                colour = range.format.foreground().color();
        return colour;
    }
    // Checks every unit on screen, and that the layout holds far fewer colours than the spans.
    void verifyShown(const QList<SyntaxSpan>& spans) {
        view->viewport()->repaint();
        const QRect screen = view->viewport()->rect();
        const bool wrapped = view->lineWrapMode() != QPlainTextEdit::NoWrap;
        const int from = view->cursorForPosition(QPoint(0, wrapped ? 0 : 5)).position();
        const int to = view->cursorForPosition(QPoint(screen.right(), wrapped ? screen.bottom() : 5)).position();
        QVERIFY2(to - from > 20, qPrintable(QStringLiteral("shown %1..%2").arg(from).arg(to)));
        const QTextBlock block = view->document()->firstBlock();
        for (int offset = from; offset < to; ++offset)
            QVERIFY2(layoutColour(block, offset) == spanColour(spans, offset), qPrintable(QString::number(offset)));
        QVERIFY(block.layout()->formats().size() < spans.size() / 4);
    }
    // "abc de" over and over, "abc" a keyword and "de" a string; a comment over one stretch,
    // the keywords in it listed later and so winning.
    static QList<SyntaxSpan> spansOf(qsizetype length) {
        QList<SyntaxSpan> spans{{{30'000, 600}, Token::comment}};
        for (qsizetype at = 0; at + 6 <= length; at += 6) {
            spans.append({{at, 3}, Token::keyword});
            spans.append({{at + 4, 2}, Token::string});
        }
        return spans;
    }

    QPlainTextEdit* view = nullptr;
    SyntaxColoring* coloring = nullptr;
};

void TestLongLineFormats::init() {
    view = new QPlainTextEdit;
    view->resize(400, 200);
    coloring = new SyntaxColoring(view);
}

void TestLongLineFormats::shownStretchHasTheSpansColours_data() {
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("one row") << false;
    QTest::newRow("wrapped") << true;
}

void TestLongLineFormats::shownStretchHasTheSpansColours() {
    QFETCH(bool, wrapped);
    view->setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const QString text = QStringLiteral("abc de").repeated(10'000);
    view->setPlainText(text);
    const QList<SyntaxSpan> spans = spansOf(text.size());
    coloring->apply(spans, palette());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QScrollBar* bar = wrapped ? view->verticalScrollBar() : view->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Along the line: its start, the comment in the middle, its end, and back to the start.
    for (const int value : {0, bar->maximum() / 2, bar->maximum(), 0}) {
        bar->setValue(value);
        verifyShown(spans);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("scrolled to %1 of %2").arg(value).arg(bar->maximum())));
    }
}

void TestLongLineFormats::windowFollowsEdits_data() {
    QTest::addColumn<int>("at"); // from the first unit on screen
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("typed on screen") << 5 << 0 << "xyz";
    QTest::newRow("deleted on screen") << 5 << 7 << "";
    QTest::newRow("deleted before the screen") << -12'000 << 6'000 << "";
    QTest::newRow("pasted before the screen") << -12'000 << 0 << QStringLiteral("q").repeated(5'000);
    QTest::newRow("replaced across the screen's start") << -40 << 80 << "abc";
}

void TestLongLineFormats::windowFollowsEdits() {
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString text = QStringLiteral("abc de").repeated(10'000);
    view->setPlainText(text);
    QList<SyntaxSpan> spans = spansOf(text.size());
    coloring->apply(spans, palette());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    verifyShown(spans);

    const int start = view->cursorForPosition(QPoint(0, 5)).position() + at;
    QTextCursor cursor(view->document());
    cursor.setPosition(start);
    cursor.setPosition(start + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    spans = SyntaxSpan::shifted(spans, {start, removed, inserted.size()});
    verifyShown(spans);
}

void TestLongLineFormats::longLinesSkipOnlyOptionalShaping() {
    const QString family = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::hasFamily(family))
        QSKIP("needs DejaVu Sans, which has ligatures and Arabic");
    view->setFont(QFont(family, 12));
    const QString arabic = QStringLiteral("\u0628\u0628\u0628");
    const QString half = QStringLiteral(" x").repeated(LongLineFormats::longFrom / 2);
    const QString line = QStringLiteral("office") + half + ' ' + arabic + half;
    view->setPlainText(QStringLiteral("office ") + arabic + '\n' + line);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    view->viewport()->repaint();
    const auto glyphs = [](const QTextBlock& block, int from, int length) {
        QList<quint32> indexes;
        for (const QGlyphRun& run : block.layout()->glyphRuns(from, length))
            indexes += run.glyphIndexes();
        return indexes;
    };
    const QTextBlock short_ = view->document()->firstBlock();
    const QTextBlock long_ = short_.next();
    if (glyphs(short_, 1, 3).size() != 1)
        QSKIP("this DejaVu Sans makes no ligature of \"ffi\"");
    QCOMPARE(glyphs(long_, 1, 3).size(), 3);
    // Joined, the three letters take other glyphs than the one a letter takes alone.
    QTextLayout alone(arabic.left(1), view->font());
    alone.beginLayout();
    alone.createLine();
    alone.endLayout();
    const QList<quint32> isolated = alone.glyphRuns().first().glyphIndexes();
    QCOMPARE(isolated.size(), 1);
    const QList<quint32> joined = glyphs(long_, int(line.indexOf(arabic)), 3);
    QCOMPARE(joined.size(), 3);
    QVERIFY(joined.count(isolated.first()) == 0);
    QCOMPARE(glyphs(short_, 7, 3), joined);
}

QTEST_MAIN(TestLongLineFormats)
#include "tst_LongLineFormats.moc"
