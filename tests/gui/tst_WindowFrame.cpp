/*
 * Drives real frames filled with small pages and checks tab order, titles, closing and moves
 * between windows through the frame's public calls. Frames are created with plain new and left to
 * cleanup(), which deletes those still listed by WindowFrame::all(), so a failed check leaves no
 * window behind for the next test. A frame expected to go away by itself is held in a QPointer and
 * awaited with QTRY_VERIFY, which keeps the event loop running until the pointer clears.
 */
#include "platform/widgets/WindowFrame.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTabBar>
#include <QtTest>

namespace {
// A page that refuses to close while `refuse` is set, like a document whose user cancelled.
class Page : public QWidget {
public:
    explicit Page(const QString& title) { setWindowTitle(title); }
    bool refuse = false;

protected:
    // QWidget::close() returns whether this event was accepted, so `refuse` alone decides the
    // answer.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuse); }
};

// Labels from left to right as the bar stores them: an escaped "&&" stays doubled.
QStringList tabTexts(WindowFrame* frame) {
    QStringList texts;
    for (int i = 0; i < frame->tabBar()->count(); ++i)
        texts.append(frame->tabBar()->tabText(i));
    return texts;
}
} // namespace

class TestWindowFrame : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        for (WindowFrame* frame : WindowFrame::all())
            delete frame;
    }

    void newPageGoesRightAfterTheGivenOne() {
        auto* frame = new WindowFrame;
        auto* a = new Page("a[*]");
        frame->addPage(a);
        frame->show();
        QVERIFY(frame->tabBar()->isVisible());
        // Each page given an anchor lands directly behind it, pushing earlier arrivals right: a,
        // then a b, then a c b. With no anchor, d goes to the end.
        frame->addPage(new Page("b[*]"), a);
        frame->addPage(new Page("c[*]"), a);
        frame->addPage(new Page("d[*]"));
        QCOMPARE(tabTexts(frame), (QStringList{"a", "c", "b", "d"}));
        QCOMPARE(WindowFrame::of(a), frame);
        Page loose("loose");
        QCOMPARE(WindowFrame::of(&loose), nullptr);
    }

    void titleAndModifiedMarkFollowThePage() {
        auto* frame = new WindowFrame;
        auto* page = new Page("R&D notes.txt[*]");
        frame->addPage(page);
        frame->addPage(new Page("other[*]"));
        // Adding a second page leaves the first one current, so the frame still carries its title.
        QCOMPARE(frame->windowTitle(), QString("R&D notes.txt[*]"));
        QVERIFY(!frame->isWindowModified());
        page->setWindowModified(true);
        // A single & in tab text would mark a shortcut key, so the tab doubles it while the window
        // title keeps it plain. The [*] placeholder shows as * once the page is modified.
        QCOMPARE(tabTexts(frame).first(), QString("R&&D notes.txt*"));
        QVERIFY(frame->isWindowModified());
        page->setWindowTitle("renamed.txt[*]");
        QCOMPARE(frame->windowTitle(), QString("renamed.txt[*]"));
        frame->setCurrentPage(frame->pages().last());
        QCOMPARE(frame->windowTitle(), QString("other[*]"));
        // The first page is still modified here: the frame's flag follows the current page alone.
        QVERIFY(!frame->isWindowModified());
    }

    void nextAndPreviousTabWrapAround() {
        auto* frame = new WindowFrame;
        for (const char* title : {"a", "b", "c"})
            frame->addPage(new Page(title));
        frame->setCurrentPage(frame->pages().at(2));
        frame->selectNextTab();
        QCOMPARE(frame->currentPage(), frame->pages().at(0));
        // From index 0, one step back wraps to 2 and the next reaches 1.
        frame->selectPreviousTab();
        frame->selectPreviousTab();
        QCOMPARE(frame->currentPage(), frame->pages().at(1));
    }

    void closingStopsAtTheFirstRefusal() {
        QPointer<WindowFrame> frame = new WindowFrame;
        auto* a = new Page("a");
        auto* b = new Page("b");
        QPointer<Page> c = new Page("c");
        b->refuse = true;
        for (Page* page : {a, b, c.data()})
            frame->addPage(page);
        frame->show();
        // Pages are asked in tab order: a agrees and leaves, b refuses, and c stays without its
        // tab being closed.
        QVERIFY(!frame->close());
        QCOMPARE(tabTexts(frame), (QStringList{"b", "c"}));
        b->refuse = false;
        QVERIFY(frame->close());
        QTRY_VERIFY(!frame);
        QVERIFY(c); // closed pages are handed back, not deleted: their owner deletes them
        delete c;
        delete b;
        delete a;
    }

    void frameClosesWhenItsLastPageIsDeleted() {
        QPointer<WindowFrame> frame = new WindowFrame;
        auto* page = new Page("a");
        frame->addPage(page);
        frame->show();
        // Deletes the page directly, with no close event, so the frame has to notice the
        // destruction itself.
        delete page;
        QTRY_VERIFY(!frame);
    }

    void keyFrameIsTheOneADialogBelongsTo() {
        auto* first = new WindowFrame;
        auto* second = new WindowFrame;
        first->addPage(new Page("a"));
        second->addPage(new Page("b"));
        first->bringToFront();
        second->bringToFront(); // before the window system has caught up
        QCOMPARE(WindowFrame::active(), second);
        QVERIFY(QTest::qWaitForWindowActive(second));
        // The panel becomes the active window but is no frame, so active() has to reach first
        // through the panel's parent, although second was raised last. Being a local, the panel is
        // destroyed before cleanup() deletes its parent page.
        QDialog panel(first->currentPage());
        panel.show();
        panel.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QCOMPARE(WindowFrame::active(), first);
    }

    void tabsMoveBetweenWindows() {
        auto* first = new WindowFrame;
        auto* a = new Page("a");
        auto* b = new Page("b");
        first->addPage(a);
        first->addPage(b);
        first->show();
        // The move acts on the current tab, so b is made current first.
        first->setCurrentPage(b);
        first->moveTabToNewWindow();
        WindowFrame* second = WindowFrame::of(b);
        QVERIFY(second && second != first);
        QCOMPARE(first->pages(), QList<QWidget*>{a});
        second->moveTabToNewWindow(); // the only tab stays
        QCOMPARE(WindowFrame::of(b), second);

        QPointer<WindowFrame> gone = first;
        second->mergeAllWindows();
        // The receiving frame keeps its own pages in front and appends the merged ones; first,
        // left empty, then goes away.
        QCOMPARE(second->pages(), (QList<QWidget*>{b, a}));
        QTRY_VERIFY(!gone);
        QCOMPARE(WindowFrame::all(), QList<WindowFrame*>{second});
    }
};

QTEST_MAIN(TestWindowFrame)
#include "tst_WindowFrame.moc"
