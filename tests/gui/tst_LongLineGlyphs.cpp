#include "main/CodeView.h"
#include "main/LongLineGlyphs.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"

#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// Long lines on screen keep their shaped glyphs; those that left the screen are let go once
// they hold more than the budget, and kept blocks are followed through edits.
class TestLongLineGlyphs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Preferences::setShared(std::make_unique<MemoryPreferences>()); }
    void shownLongLinesKeepThem();
    void leastRecentlyShownGoBeyondTheBudget();
    void keptBlocksFollowEdits();

private:
    static QString line(qsizetype length, char unit) { return QString(length, QLatin1Char(unit)); }
    static bool keeps(const QTextBlock& block) { return block.layout()->cacheEnabled(); }
};

void TestLongLineGlyphs::shownLongLinesKeepThem() {
    CodeView view;
    view.resize(500, 300);
    view.setPlainText("short\n" + line(LongLineGlyphs::longFrom, 'a') + "\nshort");
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.viewport()->repaint();
    const QTextBlock first = view.document()->firstBlock();
    const QTextBlock long_ = first.next();
    QCOMPARE(view.longLines().kept(), QList<QTextBlock>{long_});
    QVERIFY(keeps(long_));
    QVERIFY(!keeps(first));
    QVERIFY(!keeps(long_.next()));

    QTextCursor cursor(long_);
    cursor.movePosition(QTextCursor::EndOfBlock);
    view.setTextCursor(cursor);
    view.setFocus();
    QTest::keyClicks(&view, "xy");
    view.viewport()->repaint();
    QCOMPARE(long_.text(), line(LongLineGlyphs::longFrom, 'a') + "xy");
    QCOMPARE(view.longLines().kept(), QList<QTextBlock>{long_});
    QVERIFY(keeps(long_));
}

void TestLongLineGlyphs::leastRecentlyShownGoBeyondTheBudget() {
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    // Two of these off screen pass the budget, one does not.
    const qsizetype length = LongLineGlyphs::budget / 2 + 1;
    document.setPlainText(line(length, 'a') + '\n' + line(length, 'b') + '\n' + line(length, 'c'));
    const QTextBlock a = document.firstBlock(), b = a.next(), c = b.next();
    LongLineGlyphs glyphs;
    glyphs.show(&document, {a});
    glyphs.show(&document, {b});
    QCOMPARE(glyphs.kept(), (QList<QTextBlock>{b, a}));
    glyphs.show(&document, {c});
    QCOMPARE(glyphs.kept(), (QList<QTextBlock>{c, b}));
    QVERIFY(!keeps(a));
    // Shown again, a comes first and b, now the least recently shown, goes.
    glyphs.show(&document, {a});
    QCOMPARE(glyphs.kept(), (QList<QTextBlock>{a, c}));
    QVERIFY(keeps(a) && keeps(c) && !keeps(b));
}

void TestLongLineGlyphs::keptBlocksFollowEdits() {
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    const qsizetype length = LongLineGlyphs::longFrom;
    document.setPlainText("top\n" + line(length, 'a') + '\n' + line(length, 'b') + '\n' + line(length, 'c'));
    LongLineGlyphs glyphs;
    const QTextBlock a = document.firstBlock().next(), b = a.next(), c = b.next();
    glyphs.show(&document, {a, b, c});

    // Lines inserted above move the blocks; the kept ones are still theirs.
    QTextCursor(&document).insertText("new\nlines\n");
    glyphs.show(&document, {});
    QCOMPARE(glyphs.kept(), (QList<QTextBlock>{a, b, c}));

    // a and b merged into one block; c shortened below the length that needs keeping.
    QTextCursor merge(b);
    merge.deletePreviousChar();
    QTextCursor shorten(c);
    shorten.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    shorten.insertText("c");
    glyphs.show(&document, {});
    QCOMPARE(glyphs.kept(), QList<QTextBlock>{a});
    QCOMPARE(a.text(), line(length, 'a') + line(length, 'b'));
    QVERIFY(!keeps(c));
}

QTEST_MAIN(TestLongLineGlyphs)
#include "tst_LongLineGlyphs.moc"
