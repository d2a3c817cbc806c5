#include "main/CodeView.h"
#include "main/LongLineFormats.h"
#include "main/LongLinePainter.h"
#include "main/SyntaxColoring.h"
#include "platform/Preferences.h"
#include "tests/support/DistinctPalette.h"
#include "tests/support/MemoryPreferences.h"

#include <QPainter>
#include <QStyleHints>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

// The code view paints only the part on screen of a long unwrapped line, and what shows is what
// Qt shows painting the whole line with the same formats: colours, selections and the caret.
// Where the part alone cannot be placed as Qt places it, the view leaves the line to Qt.
class TestLongLinePainter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsTheWholeLine_data();
    void sameAsTheWholeLine();

private:
    static const SyntaxColoring::Palette& palette() { return distinctPalette(); }
    // The viewport as painted, with the keyboard focus (so the caret shows) in `view`.
    static QImage shot(QPlainTextEdit* view) {
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view))
            return {};
        view->setFocus();
        view->viewport()->repaint();
        return view->viewport()->grab().toImage();
    }
};

void TestLongLinePainter::initTestCase() {
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    // The band of the caret's row is the code view's own; the caret stays on, not blinking.
    Preferences::shared().setValue(QStringLiteral("activeLineEnabled"), false);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void TestLongLinePainter::sameAsTheWholeLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("scrolled"); // share of the horizontal scroll range
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("partOnly"); // whether the view paints the part alone
    QTest::addColumn<bool>("longNeighbours"); // the lines above and below are the same line
    const QString code = QStringLiteral("if (a[i] < b) { c += \"d\"; } ").repeated(LongLineFormats::longFrom / 20);
    QTest::newRow("start") << code << 0.0 << false << true << false;
    QTest::newRow("middle, selected") << code << 0.5 << true << true << false;
    QTest::newRow("end, selected") << code << 1.0 << true << true << false;
    QTest::newRow("between long lines") << code << 0.5 << true << true << true;
    const QString tabbed = QString(code).replace(' ', '\t');
    QTest::newRow("tabs") << tabbed << 0.5 << true << false << false;
    const QString hebrew = QStringLiteral("\u05d0\u05d1 ") + QString(code).replace('d', QChar(0x05d3));
    QTest::newRow("right to left") << hebrew << 0.5 << true << false << false;
}

void TestLongLinePainter::sameAsTheWholeLine() {
    QFETCH(QString, line);
    QFETCH(double, scrolled);
    QFETCH(bool, selected);
    QFETCH(bool, partOnly);
    QFETCH(bool, longNeighbours);
    const QString above = longNeighbours ? line : QStringLiteral("above");
    const QString text = above + QStringLiteral("\n") + line + QStringLiteral("\n") + (longNeighbours ? line : QStringLiteral("below"));
    QList<SyntaxSpan> spans;
    for (qsizetype at = above.size() + 1; at + 8 <= text.size(); at += 8)
        spans.append({{at, 3}, Token(at / 8 % 9)});

    CodeView ours;
    QPlainTextEdit qts;
    for (QPlainTextEdit* view : {static_cast<QPlainTextEdit*>(&ours), &qts}) {
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->resize(500, 200);
        view->setPlainText(text);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    SyntaxColoring coloring(&ours);
    coloring.apply(spans, palette());
    const QTextBlock long_ = ours.document()->firstBlock().next();
    for (QPlainTextEdit* view : {static_cast<QPlainTextEdit*>(&ours), &qts}) {
        QScrollBar* bar = view->horizontalScrollBar();
        bar->setValue(int(bar->maximum() * scrolled));
        // In the middle of the long line's row.
        const int middleRow = view->cursorRect(QTextCursor(view->document()->firstBlock().next())).center().y();
        const int shown = view->cursorForPosition(QPoint(view->viewport()->width() / 2, middleRow)).position();
        QTextCursor cursor(view->document());
        cursor.setPosition(selected ? shown - 9 : shown);
        cursor.setPosition(shown, QTextCursor::KeepAnchor);
        view->setTextCursor(cursor);
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(view->document());
        mark.cursor.setPosition(shown + 2);
        mark.cursor.setPosition(shown + 3, QTextCursor::KeepAnchor);
        mark.format.setBackground(Qt::yellow);
        view->setExtraSelections({mark});
    }
    QCOMPARE(ours.horizontalScrollBar()->value(), qts.horizontalScrollBar()->value());
    // Qt's view gets the very formats the code view gave each line's layout for this screen.
    ours.viewport()->repaint();
    QVERIFY(long_.layout()->formats().size() > 1);
    for (QTextBlock block = ours.document()->firstBlock(), theirs = qts.document()->firstBlock(); block.isValid();
         block = block.next(), theirs = theirs.next()) {
        theirs.layout()->setFormats(block.layout()->formats());
        qts.document()->markContentsDirty(theirs.position(), theirs.length());
    }
    const QImage oursShot = shot(&ours);
    QVERIFY(!oursShot.isNull());
    QCOMPARE(oursShot, shot(&qts));

    // Whether the view painted the part alone, asked of the painter for the long line's row.
    QImage scratch(ours.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    const QRect row = ours.cursorRect(QTextCursor(long_)).adjusted(0, 0, ours.viewport()->width(), 0);
    QCOMPARE(LongLinePainter::paint(painter, long_, QPointF(-ours.horizontalScrollBar()->value(), row.top()),
                                    QRect(0, row.top(), ours.viewport()->width(), row.height()), {}, 1),
             partOnly);
}

QTEST_MAIN(TestLongLinePainter)
#include "tst_LongLinePainter.moc"
