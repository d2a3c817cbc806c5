#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "main/FindBar.h"
#include "main/FoldedPreviewPanel.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// The Edit menu's commands go to the focused widget when it can take them, and to the document's
// text view when the focus sits on a button or check box of the find panel.
class TestEditCommandTarget : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        path = QFileInfo(temp.path()).canonicalFilePath() + "/file.txt";
        qputenv("XDG_DATA_HOME", (temp.path() + "/data").toUtf8());
    }

    void init() {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("one a, two a\n");
        file.close();
        AppFixture::installDoubles();
        app = AppFixture::startApp();
        app->applicationDidFinishLaunching({path});
        document = app->current();
        frame = WindowFrame::of(document->page());
        QVERIFY(QTest::qWaitForWindowActive(frame));
    }

    void cleanup() {
        AppFixture::tearDown(app);
    }

    // Replace All, then Undo with the focus left where the click put it.
    void undoAfterReplaceAll_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("how");
        QTest::newRow("on the button, by key") << "button" << "key";
        QTest::newRow("on the button, from the menu") << "button" << "menu";
        QTest::newRow("on a check box, by key") << "check box" << "key";
    }
    void undoAfterReplaceAll() {
        QFETCH(QString, focus);
        QFETCH(QString, how);
        document->showSearch();
        QTest::keyClicks(document->findBar()->query(), "a");
        QTest::keyClicks(document->findBar()->replacement(), "b");
        QTest::mouseClick(button("Replace All"), Qt::LeftButton);
        QCOMPARE(document->text(), QString("one b, two b\n"));
        if (focus == "check box")
            QTest::mouseClick(document->findBar()->caseBox(), Qt::LeftButton);
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QVERIFY(QApplication::focusWidget() != document->codeView());

        if (how == "key") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        } else {
            QAction* undo = undoItem();
            QVERIFY(undo->isEnabled());
            undo->trigger();
        }
        QCOMPARE(document->text(), QString("one a, two a\n"));
        QVERIFY(!document->dirty());
    }

    // A text field that has the focus keeps the commands for itself.
    void fieldKeepsItsCommands() {
        document->showSearch();
        document->findBar()->query()->setFocus();
        QTest::keyClicks(document->findBar()->query(), "needle");
        undoItem()->trigger();
        QCOMPARE(document->findBar()->query()->text(), QString());
        QCOMPARE(document->text(), QString("one a, two a\n"));
    }

private:
    // The Edit menu's first item, as it stands when the menu opens.
    QAction* undoItem() {
        QMenu* edit = app->mainMenu()->menu("Edit");
        app->mainMenu()->validate(edit);
        return edit->actions().first();
    }
    QPushButton* button(const QString& title) {
        for (QPushButton* candidate : document->findBar()->findChildren<QPushButton*>())
            if (candidate->text() == title)
                return candidate;
        return nullptr;
    }

    QTemporaryDir temp;
    QString path;
    AppDelegate* app = nullptr;
    EditorWindow* document = nullptr;
    WindowFrame* frame = nullptr;
};

QTEST_MAIN(TestEditCommandTarget)
#include "tst_EditCommandTarget.moc"
