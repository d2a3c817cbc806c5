/*
 * Sends key presses to the current document's editor in a running AppDelegate and checks what they
 * do to tabs, windows and documents. Each test gets a fresh application from init, with
 * preferences in memory and scripted dialogs, and cleanup takes it all down again. tabKeys asks
 * for app->current() anew before every key, because the key before it may have made another
 * document current.
 */
#include "app/AppDelegate.h"
#include "app/ProvisionalMenu.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QMenuBar>
#include <QtTest>

namespace {
// Pages are the outer loop, so the names come out in tab order whatever the order of documents. A
// page that belongs to none of the documents adds no name.
QStringList tabNames(WindowFrame* frame, const QList<EditorWindow*>& documents) {
    QStringList result;
    for (QWidget* page : frame->pages())
        for (EditorWindow* document : documents)
            if (document->window() == page)
                result.append(document->fileName());
    return result;
}
} // namespace

// The keys of the menu bar reach the application from the editor that has the focus.
class TestProvisionalMenu : public QObject {
    Q_OBJECT
private slots:
    void init() {
        Preferences::setShared(std::make_unique<MemoryPreferences>());
        auto scripted = std::make_unique<ScriptedDialogs>();
        // Taken before the move gives up ownership; the pointer is good until cleanup replaces the
        // shared dialogs.
        dialogs = scripted.get();
        Dialogs::setShared(std::move(scripted));
        app = new AppDelegate;
        app->setQuitsAfterLastWindowClosed(false);
        menu = new ProvisionalMenu(app);
        app->applicationDidFinishLaunching({});
        frame = WindowFrame::of(app->current()->window());
        // Shortcuts depend on the active window, so no key may be sent before this.
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }

    void cleanup() {
        // The menu was built on app, so it goes first.
        delete menu;
        delete app;
        for (WindowFrame* other : WindowFrame::all())
            delete other;
        Dialogs::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    void tabKeys() {
        QCOMPARE(frame->menuBar()->actions().size(), 3);
        QTest::keyClick(app->current()->editor, Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(app->current()->editor, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(tabNames(frame, app->documents()), (QStringList{"Untitled", "Untitled 2", "Untitled 3"}));
        // The third tab is current, so one step forward wraps to the first, and the step back
        // below wraps to the third.
        QTest::keyClick(app->current()->editor, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(app->current()->fileName(), QString("Untitled"));
        QTest::keyClick(app->current()->editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(app->current()->fileName(), QString("Untitled 3"));
        QCOMPARE(app->current()->editor->toPlainText(), QString()); // no Tab typed by the way

        QTest::keyClick(app->current()->editor, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(WindowFrame::all().size(), 2);
        QCOMPARE(WindowFrame::of(app->current()->window())->count(), 1);
    }

    void closeTabAsksForAModifiedDocument() {
        EditorWindow* blank = app->current();
        QTest::keyClicks(blank->editor, "words");
        dialogs->answerAlert("Cancel");
        QTest::keyClick(blank->editor, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(dialogs->alertMessages(), QStringList{"Save changes to Untitled?"});
        QCOMPARE(app->documents(), QList<EditorWindow*>{blank});
        // One undo takes back all five letters and leaves the document unmodified, so the next
        // Ctrl+W closes it without a second alert.
        QTest::keyClick(blank->editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(blank->editor->toPlainText(), QString());
        QTest::keyClick(blank->editor, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(dialogs->alerts.size(), 1);
        QTRY_VERIFY(app->documents().isEmpty());
    }

private:
    AppDelegate* app = nullptr;
    ProvisionalMenu* menu = nullptr;
    WindowFrame* frame = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestProvisionalMenu)
#include "tst_ProvisionalMenu.moc"
