#include "main/CodeView.h"
#include "main/LongLineDirection.h"
#include "main/LongLineFormats.h"
#include "main/SyntaxColoring.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"

#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// A long line's layout is given the direction Qt's automatic layout finds for it, once per
// layout: the caret and the line stand where the automatic layout puts them, before and after
// edits that change the line's direction.
class TestLongLineDirection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Preferences::setShared(std::make_unique<MemoryPreferences>()); }
    void sameAsQt_data();
    void sameAsQt();
    void caretWhereTheAutomaticLayoutPutsIt_data();
    void caretWhereTheAutomaticLayoutPutsIt();
};

void TestLongLineDirection::sameAsQt_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("no letter at all") << QStringLiteral("[](){}+-*/=<>!?.,;:'\"`~@#$%^&|\\_ 0123456789\t");
    QTest::newRow("Latin") << QStringLiteral("[[ x ]] \u05d0");
    QTest::newRow("Hebrew after neutrals") << QStringLiteral("(( 12 \u05d0 x");
    QTest::newRow("Arabic") << QStringLiteral("\u0627 x");
    QTest::newRow("accented Latin") << QStringLiteral("\u00e9 \u05d0");
    QTest::newRow("Greek") << QStringLiteral("1 \u03b1 \u05d0");
    QTest::newRow("Hebrew in an isolate") << QStringLiteral("\u2067\u05d0\u2069 x");
    QTest::newRow("Latin in an isolate") << QStringLiteral("\u2066x\u2069 \u05d0");
    QTest::newRow("isolate left open") << QStringLiteral("\u2068\u05d0 x");
    QTest::newRow("right to left beyond the BMP") << QStringLiteral("1 \U00010800 x");
    QTest::newRow("left to right beyond the BMP") << QStringLiteral("1 \U0001d400 \u05d0");
    QTest::newRow("lone surrogate") << (QStringLiteral("1 ") + QChar(0xd800) + QStringLiteral(" \u05d0"));
}

void TestLongLineDirection::sameAsQt() {
    QFETCH(QString, text);
    QCOMPARE(LongLineDirection::rightToLeft(text), text.isRightToLeft());
}

void TestLongLineDirection::caretWhereTheAutomaticLayoutPutsIt_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("at"); // where the keys are typed; -1: the middle
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("rightToLeft"); // the line's direction after the keys
    const QString brackets = QString(QLatin1Char('[')).repeated(LongLineFormats::longFrom / 2) +
                             QStringLiteral("](").repeated(LongLineFormats::longFrom / 4);
    QTest::newRow("no letter") << brackets << -1 << "]]" << false;
    QTest::newRow("a letter typed") << brackets << -1 << "x" << false;
    QTest::newRow("a Hebrew letter typed") << brackets << -1 << QStringLiteral("\u05d0") << true;
    QTest::newRow("Hebrew line") << QStringLiteral("\u05d0\u05d1 ").repeated(LongLineFormats::longFrom / 3) << 1
                                 << "x" << true;
    QTest::newRow("its first letter deleted") << QStringLiteral("x\u05d0") + brackets << 0 << QString() << true;
}

void TestLongLineDirection::caretWhereTheAutomaticLayoutPutsIt() {
    QFETCH(QString, line);
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(bool, rightToLeft);
    CodeView view;
    view.resize(600, 200);
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    // As in the editor: its plain shaping makes an edit leave the block without lines.
    SyntaxColoring coloring(&view);
    view.setPlainText("short\n" + line + "\nshort");
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QTextBlock block = view.document()->firstBlock().next();
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + (at < 0 ? int(line.size()) / 2 : at));
    view.setTextCursor(cursor);
    view.setFocus();
    if (typed.isEmpty())
        QTest::keyClick(&view, Qt::Key_Delete);
    for (const QChar unit : typed) // one key each, Hebrew ones too
        QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QString(unit), Qt::NoModifier);
    QTextLayout* layout = block.layout();
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    QCOMPARE(layout->textOption().textDirection(), direction); // before any paint
    view.viewport()->repaint();
    QCOMPARE(layout->textOption().textDirection(), direction);
    const QRect caret = view.cursorRect();
    const QRect start = view.cursorRect(QTextCursor(block));
    // The same layout in the automatic direction, which finds the direction each time.
    QTextOption automatic = layout->textOption();
    automatic.setTextDirection(Qt::LayoutDirectionAuto);
    layout->setTextOption(automatic);
    QCOMPARE(view.cursorRect(), caret);
    QCOMPARE(view.cursorRect(QTextCursor(block)), start);
}

QTEST_MAIN(TestLongLineDirection)
#include "tst_LongLineDirection.moc"
