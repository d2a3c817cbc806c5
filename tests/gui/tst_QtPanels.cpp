/*
 * Drives the colour and font panels of QtDialogs through the real Qt dialogs, found among the
 * application's top-level widgets. Each test shows a panel with one callback, changes its value,
 * then shows it again with another callback. The lists filled by the callbacks tell which target a
 * pick reached.
 */
#include "platform/widgets/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QtTest>

namespace {
// Finds every live top-level dialog of the type, hidden ones too, so a list of one shows that no
// second panel was made.
template <typename Panel> QList<Panel*> panels() {
    QList<Panel*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<Panel*>(widget))
            found.append(panel);
    return found;
}
} // namespace

// The shared panels are real, non-modal Qt dialogs: opening one is not a pick, each pick reaches
// the latest target only, and showing a panel again reuses it.
class TestQtPanels : public QObject {
    Q_OBJECT
private slots:
    void colorPanel() {
        QtDialogs dialogs;
        QList<QColor> first;
        QList<QColor> second;
        dialogs.showColorPanel(Qt::red, [&](const QColor& color) { first.append(color); }, nullptr);
        QCOMPARE(panels<QColorDialog>().size(), 1);
        QColorDialog* panel = panels<QColorDialog>().first();
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->isModal());
        QCOMPARE(panel->currentColor(), QColor(Qt::red));
        // The starting red was set without being reported as a pick.
        QVERIFY(first.isEmpty());

        panel->setCurrentColor(Qt::blue);
        QCOMPARE(first, QList<QColor>{QColor(Qt::blue)});

        dialogs.showColorPanel(Qt::green, [&](const QColor& color) { second.append(color); }, nullptr);
        // Comparing pointers proves that it is the same dialog, not merely one of the same type.
        QCOMPARE(panels<QColorDialog>(), QList<QColorDialog*>{panel});
        panel->setCurrentColor(Qt::yellow);
        // Still just the blue from before: yellow went to second alone.
        QCOMPARE(first.size(), 1);
        QCOMPARE(second, QList<QColor>{QColor(Qt::yellow)});
    }

    void fontPanel() {
        QtDialogs dialogs;
        QFont start = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        start.setPointSizeF(13);
        QList<QFont> first;
        QList<QFont> second;
        dialogs.showFontPanel(start, [&](const QFont& font) { first.append(font); }, nullptr);
        QCOMPARE(panels<QFontDialog>().size(), 1);
        QFontDialog* panel = panels<QFontDialog>().first();
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->isModal());
        QVERIFY(first.isEmpty());

        QFont bigger = start;
        bigger.setPointSizeF(20);
        panel->setCurrentFont(bigger);
        // The number of reports for one font change is left open, so only the last one is checked,
        // for 20 points.
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.last().pointSizeF(), 20.0);

        // Remembered because the count is not fixed; it must not grow once second is the target.
        const qsizetype picks = first.size();
        dialogs.showFontPanel(start, [&](const QFont& font) { second.append(font); }, nullptr);
        QCOMPARE(panels<QFontDialog>(), QList<QFontDialog*>{panel});
        panel->setCurrentFont(bigger);
        QCOMPARE(first.size(), picks);
        QVERIFY(!second.isEmpty());
    }
};

QTEST_MAIN(TestQtPanels)
#include "tst_QtPanels.moc"
