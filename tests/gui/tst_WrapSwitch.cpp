#include "main/WrapSwitch.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QtTest>

// Wrapping turned on in a view of many lines waits until every block has its layout, made from
// the event loop; a view of few lines wraps at once; turning wrapping off or closing the view
// meanwhile leaves nothing to run.
class TestWrapSwitch : public QObject {
    Q_OBJECT
private slots:
    void fewLinesWrapAtOnce() {
        QPlainTextEdit view(QStringLiteral("one\ntwo\nthree"));
        bool wrapped = false;
        WrapSwitch::whenReady(&view, [&] { wrapped = true; }, 100);
        QVERIFY(wrapped);
        QVERIFY(!WrapSwitch::waiting(&view));
    }

    void manyLinesWrapFromTheEventLoop_data() {
        QTest::addColumn<bool>("editMeanwhile");
        QTest::newRow("text as it was") << false;
        QTest::newRow("most lines removed meanwhile") << true;
    }
    void manyLinesWrapFromTheEventLoop() {
        QFETCH(bool, editMeanwhile);
        QPlainTextEdit view(QStringLiteral("a line of text\n").repeated(30'000));
        int wrapped = 0;
        WrapSwitch::whenReady(&view, [&] { ++wrapped; }, 1000);
        QCOMPARE(wrapped, 0);
        QVERIFY(WrapSwitch::waiting(&view));
        if (editMeanwhile) {
            QTextCursor cursor(view.document());
            cursor.setPosition(10);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        QTRY_COMPARE_WITH_TIMEOUT(wrapped, 1, 20'000);
        QVERIFY(!WrapSwitch::waiting(&view));
    }

    void turnedOffOrClosedMeanwhile() {
        const QString text = QStringLiteral("a line of text\n").repeated(30'000);
        bool wrapped = false;
        QPlainTextEdit view(text);
        WrapSwitch::whenReady(&view, [&] { wrapped = true; }, 1000);
        WrapSwitch::cancel(&view);
        QVERIFY(!WrapSwitch::waiting(&view));

        auto* closing = new QPlainTextEdit(text);
        WrapSwitch::whenReady(closing, [&] { wrapped = true; }, 1000);
        QCoreApplication::processEvents();
        delete closing;
        QTest::qWait(200);
        QVERIFY(!wrapped);
    }
};

QTEST_MAIN(TestWrapSwitch)
#include "tst_WrapSwitch.moc"
