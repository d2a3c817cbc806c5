#include "platform/widgets/WindowFrame.h"

#include <QTabBar>
#include <QToolButton>
#include <QtTest>

// Many tabs in a window of ordinary width: each title stays readable, the bar scrolls instead of
// shrinking tabs to "…", the current tab is in view and each tab's tool tip holds the whole path.
class TestTabBarLayout : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qDeleteAll(WindowFrame::all()); }

    void manyTabsStayReadable_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("three fit whole") << 3 << false;
        QTest::newRow("twelve") << 12 << true;
        QTest::newRow("fifteen") << 15 << true;
    }
    void manyTabsStayReadable() {
        QFETCH(int, tabs);
        QFETCH(bool, scrolls);
        auto* frame = new WindowFrame;
        frame->resize(1050, 700);
        QWidget* last = nullptr;
        for (int i = 1; i <= tabs; ++i) {
            last = new QWidget;
            last->setWindowTitle(QStringLiteral("component-%1-handler.cpp[*]").arg(i, 2, 10, QLatin1Char('0')));
            last->setWindowFilePath(QStringLiteral("/home/user/project/src/component-%1-handler.cpp").arg(i, 2, 10, QLatin1Char('0')));
            frame->addPage(last);
        }
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        frame->setCurrentPage(last);

        QTabBar* bar = frame->tabBar();
        // Room for at least "component-0" besides the tab's close button and padding.
        const int readable = bar->fontMetrics().horizontalAdvance(QStringLiteral("component-0"));
        QTRY_VERIFY(bar->tabRect(tabs - 1).isValid());
        for (int i = 0; i < tabs; ++i) {
            const QString title = bar->tabText(i);
            QVERIFY2(bar->tabRect(i).width() > readable, qPrintable(title));
            QCOMPARE(bar->tabToolTip(i), "/home/user/project/src/" + title);
        }
        bool arrows = false;
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            arrows = arrows || button->isVisible();
        QCOMPARE(arrows, scrolls);
        QVERIFY(bar->rect().contains(bar->tabRect(bar->currentIndex())));
    }

    void untitledTabsShowTheirNameAsToolTip() {
        auto* frame = new WindowFrame;
        auto* page = new QWidget;
        page->setWindowTitle(QStringLiteral("Untitled 12[*]"));
        page->setWindowModified(true);
        frame->addPage(page);
        QCOMPARE(frame->tabBar()->tabToolTip(0), QStringLiteral("Untitled 12"));
    }
};

QTEST_MAIN(TestTabBarLayout)
#include "tst_TabBarLayout.moc"
