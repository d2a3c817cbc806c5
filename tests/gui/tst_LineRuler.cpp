/*
 * Checks a line-number ruler beside a text editor: which line numbers it lists, which one it marks
 * as current, when it repaints, its colours, and its width and label size. Each test gets a new
 * shown editor with a ruler attached, puts the same text into the editor and the document, then
 * reads the ruler's labels or a grabbed picture. The two size calculations are static and are
 * tested from data rows alone.
 */
#include "document/Document.h"
#include "main/CodeView.h"
#include "main/LineRuler.h"

#include <QScrollBar>
#include <QTest>

class TestLineRuler : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this and cleanup around every data row, so a wrap mode or scroll position set
    // by one row never reaches the next.
    void init();
    void cleanup();
    void labels_data();
    void labels();
    void scrollingShowsLaterLines();
    void repaintsWhenTheEditorChanges();
    void currentLineIsPaintedInItsColour();
    void thickness_data();
    void thickness();
    void thicknessReservesTheMargin();
    void labelPointSize_data();
    void labelPointSize();

private:
    void load(const QString& text, int anchor, int position = -1);
    // Reads the labels afresh on each call, so it reflects the scroll position of that moment.
    QList<qsizetype> numbers() const;
    qsizetype currentNumber() const;

    CodeView* editor = nullptr;
    LineRuler* ruler = nullptr;
    // Outlives the widgets, which are remade for each test: a test that doesn't call load starts
    // with an empty editor but whatever text an earlier test left here.
    Document document;
};

void TestLineRuler::init() {
    editor = new CodeView;
    ruler = new LineRuler(editor);
    ruler->setDocument(&document);
    editor->resize(400, 300);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
}

void TestLineRuler::cleanup() {
    // Only the editor is deleted; the ruler was constructed on it and its pointer is merely
    // dropped, so deleting the ruler here as well would risk a double delete.
    delete editor;
    editor = nullptr;
    ruler = nullptr;
}

// As the window does: the text in the view and in the document the ruler reads.
void TestLineRuler::load(const QString& text, int anchor, int position) {
    editor->setPlainText(text);
    document.setText(text);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anchor);
    // A negative position means no selection. Otherwise the anchor stays and the caret moves, so a
    // position below the anchor makes a backward selection.
    if (position >= 0)
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the editor's caret moves only once it is set back.
    editor->setTextCursor(cursor);
}

QList<qsizetype> TestLineRuler::numbers() const {
    QList<qsizetype> result;
    for (const LineRuler::Label& label : ruler->labels())
        result.append(label.number);
    return result;
}

qsizetype TestLineRuler::currentNumber() const {
    for (const LineRuler::Label& label : ruler->labels())
        if (label.current)
            return label.number;
    // Line numbers start at 1, so 0 can stand for "no listed label is current".
    return 0;
}

void TestLineRuler::labels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<qsizetype>>("expected");
    QTest::addColumn<qsizetype>("current");

    const QString wrapped = QString(QStringLiteral("word ")).repeated(40);
    QTest::newRow("empty document") << "" << false << 0 << -1 << QList<qsizetype>{1} << qsizetype(1);
    QTest::newRow("line feed adds an empty last line") << "a\n" << false << 2 << -1 << QList<qsizetype>{1, 2} << qsizetype(2);
    QTest::newRow("no final line feed") << "a" << false << 1 << -1 << QList<qsizetype>{1} << qsizetype(1);
    QTest::newRow("wrapped line numbered once") << wrapped + "\nb" << true << 0 << -1 << QList<qsizetype>{1, 2} << qsizetype(1);
    // Offset 4 is the start of "3" and offset 9 the end of "5". The expected current line is 3 in
    // both directions, so it follows the selection's lower end, not its anchor or caret.
    QTest::newRow("selection emphasises its start line")
        << "1\n2\n3\n4\n5\n6" << false << 4 << 9 << QList<qsizetype>{1, 2, 3, 4, 5, 6} << qsizetype(3);
    QTest::newRow("backward selection too")
        << "1\n2\n3\n4\n5\n6" << false << 9 << 4 << QList<qsizetype>{1, 2, 3, 4, 5, 6} << qsizetype(3);
}

void TestLineRuler::labels() {
    QFETCH(QString, text);
    QFETCH(bool, wrap);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QList<qsizetype>, expected);
    QFETCH(qsizetype, current);
    editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    load(text, anchor, position);
    QCOMPARE(numbers(), expected);
    QCOMPARE(currentNumber(), current);

    const QList<LineRuler::Label> labels = ruler->labels();
    // Numbers are right-aligned: each label ends at the same distance from the ruler's right edge,
    // however many digits it has.
    for (const LineRuler::Label& label : labels)
        QCOMPARE(label.rect.right(), ruler->width() - LineRuler::labelMargin);
    if (wrap) // the second line's number sits below all the rows of the first
        QVERIFY(labels[1].rect.top() > labels[0].rect.bottom() + 2 * labels[0].rect.height());
}

void TestLineRuler::scrollingShowsLaterLines() {
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.append(QString::number(i));
    load(lines.join(u'\n'), 0);
    QCOMPARE(numbers().first(), 1);
    editor->verticalScrollBar()->setValue(100);
    QCOMPARE(numbers().first(), 101);
    QVERIFY(numbers().size() < 50);
    QCOMPARE(currentNumber(), 0); // line 1 is out of sight
}

namespace {
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        // Returning false lets the paint go on to the ruler, so counting doesn't alter what is
        // drawn.
        return false;
    }
};
} // namespace

void TestLineRuler::repaintsWhenTheEditorChanges() {
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.append(QString::number(i));
    load(lines.join(u'\n'), 0);
    PaintCounter counter;
    ruler->installEventFilter(&counter);
    const auto repaintedBy = [&](const std::function<void()>& change) {
        // Lets paints already pending arrive before the count is reset, so that a paint counted
        // afterwards comes from the change.
        QTest::qWait(20);
        counter.paints = 0;
        change();
        return QTest::qWaitFor([&] { return counter.paints > 0; }, 500);
    };
    QVERIFY(repaintedBy([&] { editor->verticalScrollBar()->setValue(40); }));
    QVERIFY(repaintedBy([&] { QTest::keyClick(editor, Qt::Key_Down); }));
    QVERIFY(repaintedBy([&] { ruler->setDocument(&document); }));
    QVERIFY(repaintedBy([&] { ruler->setDark(true); }));
}

void TestLineRuler::currentLineIsPaintedInItsColour() {
    const LineRuler::Colors colors{QColor(0, 0, 80), QColor(255, 0, 0), QColor(0, 200, 0)};
    ruler->setThemeColors(colors);
    // Offset 5 lies within "two" (offsets 4 to 6), so the second label is the current one.
    load(QStringLiteral("one\ntwo\nthree"), 5);
    const QImage image = ruler->grab().toImage();
    // True at the first matching pixel, so it tests for presence, not for a majority. The
    // rectangle is clipped to the image so that no pixel outside it is read.
    const auto dominant = [&](const QRectF& rect, auto channel) {
        const QRect r = rect.toAlignedRect() & image.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (channel(QColor(image.pixel(x, y))))
                    return true;
        return false;
    };
    // The limits allow for smoothed glyph edges blended into the background, which has no red or
    // green: red 255 passes 120 from about 47% coverage, green 200 passes 100 just above half.
    const auto reddish = [](const QColor& c) { return c.red() > 120 && c.green() < 60; };
    const auto greenish = [](const QColor& c) { return c.green() > 100 && c.red() < 60; };
    const QList<LineRuler::Label> labels = ruler->labels();
    QCOMPARE(labels.size(), 3);
    QVERIFY(dominant(labels[1].rect, reddish));
    QVERIFY(!dominant(labels[1].rect, greenish));
    QVERIFY(dominant(labels[0].rect, greenish));
    QVERIFY(!dominant(labels[0].rect, reddish));
    QCOMPARE(QColor(image.pixel(1, 1)), colors.background);

    // Without theme colours the ruler falls back to the adaptive set for its dark setting.
    ruler->setThemeColors(std::nullopt);
    ruler->setDark(true);
    QCOMPARE(ruler->colors(), LineRuler::adaptiveColors(true));
    QCOMPARE(ruler->colors().current, QColor(Qt::white));
}

void TestLineRuler::thickness_data() {
    QTest::addColumn<qsizetype>("lines");
    QTest::addColumn<qreal>("fontSize");
    QTest::addColumn<qreal>("expected");

    // The expected values fit 0.64 × font size × (digits + 2), but at least 58. Five digits at 13
    // give 0.64 × 13 × 7 = 58.24, just over the minimum; two digits would give 33.28 and so stay
    // at 58.
    QTest::newRow("99 lines stay at the minimum") << qsizetype(99) << 13.0 << 58.0;
    QTest::newRow("9 lines at 13") << qsizetype(9) << 13.0 << 58.0;
    QTest::newRow("12345 lines at 13") << qsizetype(12345) << 13.0 << 58.24;
    QTest::newRow("100000 lines at 48") << qsizetype(100000) << 48.0 << 245.76;
    QTest::newRow("9999 lines at 48") << qsizetype(9999) << 48.0 << 184.32;
}

void TestLineRuler::thickness() {
    QFETCH(qsizetype, lines);
    QFETCH(qreal, fontSize);
    QFETCH(qreal, expected);
    // QCOMPARE compares floating-point values with a tolerance, so rounding in the product doesn't
    // matter.
    QCOMPARE(LineRuler::thicknessFor(lines, fontSize), expected);
}

void TestLineRuler::thicknessReservesTheMargin() {
    QCOMPARE(ruler->thickness(), 58.0);
    ruler->setThickness(58.24);
    // A fractional thickness is rounded up to whole pixels.
    QCOMPARE(ruler->width(), 59);
    QCOMPARE(ruler->x(), editor->contentsRect().left());
    QVERIFY(editor->viewport()->x() >= ruler->geometry().right());
    editor->resize(420, 350);
    QCOMPARE(ruler->height(), editor->contentsRect().height());
}

void TestLineRuler::labelPointSize_data() {
    QTest::addColumn<qreal>("editor");
    QTest::addColumn<qreal>("label");
    QTest::newRow("13 gives 12") << 13.0 << 12.0;
    QTest::newRow("9 gives 10") << 9.0 << 10.0;
    // QFont::pointSizeF() gives -1 for a font sized in pixels, so that value has to yield a usable
    // label size.
    QTest::newRow("no size gives 12") << -1.0 << 12.0;
}

void TestLineRuler::labelPointSize() {
    QFETCH(qreal, editor);
    QFETCH(qreal, label);
    QCOMPARE(LineRuler::labelPointSize(editor), label);
}

QTEST_MAIN(TestLineRuler)
#include "tst_LineRuler.moc"
