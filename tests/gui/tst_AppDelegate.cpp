/*
 * Drives a whole AppDelegate through launching, opening, closing and quitting, and checks the
 * documents, windows, alerts and recent files that result. initTestCase() fills one temporary
 * folder and makes it the current directory, so tests can name files relatively; init() and
 * cleanup() then give every test and data row a fresh application, dialogs and preference store.
 * Tests queue dialog answers first, act through the application's calls, commands or key clicks,
 * and mostly read the outcome back as document names. The files are shared by the whole run, so a
 * test that changes one has to put it back.
 */
#include "app/AppDelegate.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "platform/RecentDocuments.h"
#include "platform/RectText.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QtTest>

#include <sys/stat.h>

namespace {
QStringList names(const QList<EditorWindow*>& documents) {
    QStringList result;
    for (EditorWindow* document : documents)
        result.append(document->fileName());
    return result;
}

// Walks the pages in tab order and looks up the document for each, so the result shows the order
// of the tabs, where names() shows the order of the list it is given. A page without a document in
// the list is left out.
QStringList tabNames(WindowFrame* frame, const QList<EditorWindow*>& documents) {
    QStringList result;
    for (QWidget* page : frame->pages())
        for (EditorWindow* document : documents)
            if (document->page() == page)
                result.append(document->fileName());
    return result;
}

// Replaces the whole content, since WriteOnly on its own truncates an existing file.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TestAppDelegate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // The temporary folder may itself lie behind a symbolic link. Tests compare document and
        // recent paths with root plus a name, so root has to be the resolved path.
        root = QFileInfo(temp.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            write(root + "/" + name, QByteArray("text of ") + name + "\n");
        // The byte 0xE9 followed by a newline is not valid UTF-8, which makes this the file that
        // exists but can't be decoded.
        write(root + "/latin1.txt", "caf\xe9\n");
        QVERIFY(QDir(root).mkpath("folder/sub"));
        // The link leads back to root, so folder/link/a.txt is a second path to a.txt.
        QVERIFY(QFile::link(root, root + "/folder/link"));
        // Relative names such as "a.txt" in the tests resolve against this directory.
        QDir::setCurrent(root);
    }

    void init() {
        dialogs = AppFixture::installDoubles();
        app = AppFixture::startApp();
    }

    void cleanup() {
        AppFixture::tearDown(app);
    }

    void launchArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("nothing: one blank document") << QStringList{} << QStringList{"Untitled"} << QStringList{};
        QTest::newRow("two files in order, no blank")
            << QStringList{"b.txt", root + "/a.txt"} << QStringList{"b.txt", "a.txt"} << QStringList{};
        // Only the argument with the dash is skipped. "12" is taken as a relative path, fails to
        // open, and as no file was opened the blank document still appears.
        QTest::newRow("an option's value is tried as a file")
            << QStringList{"--line", "12"} << QStringList{"Untitled"} << QStringList{"Couldn't open 12"};
        // "-n" is dropped and the three failures are reported in argument order. Two files do
        // open, so no blank document is made.
        QTest::newRow("failures alerted, the others still open")
            << QStringList{"-n", "missing.txt", "a.txt", "latin1.txt", "folder", "c.txt"}
            << QStringList{"a.txt", "c.txt"}
            << QStringList{"Couldn't open missing.txt", "Couldn't open latin1.txt", "Couldn't open folder"};
    }
    void launchArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, alerts);
        app->applicationDidFinishLaunching(arguments);
        QCOMPARE(names(app->documents()), documents);
        QCOMPARE(dialogs->alertMessages(), alerts);
        // The initial blank is expected exactly in the rows where launching opened no file.
        QCOMPARE(app->initialBlank() != nullptr, documents == QStringList{"Untitled"});
        QCOMPARE(WindowFrame::all().size(), 1);
        QVERIFY(WindowFrame::all().first()->isVisible());
        QCOMPARE(app->current(), app->documents().last());
        // Alerts follow the arguments, so index 0 is missing.txt and index 1 is latin1.txt. The
        // reasons differ: one comes from the system, the other from decoding.
        if (alerts.contains("Couldn't open latin1.txt")) {
            QCOMPARE(dialogs->alerts[0].informative, QString("No such file or directory"));
            QCOMPARE(dialogs->alerts[1].informative, QString("Kelpad supports UTF-8 text files only."));
        }
    }

    // An endless device would be read until memory runs out and a FIFO would block in open(),
    // whichever way it comes in: both are refused before a byte is read, and nothing changes.
    void onlyRegularFilesAreRead_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("informative");
        const QString device = "It is a device, not a regular file.";
        const QString pipe = "It is a pipe, not a regular file.";
        QTest::newRow("device on the command line") << "command line" << "/dev/zero" << "Couldn't open zero" << device;
        QTest::newRow("FIFO on the command line") << "command line" << "pipe" << "Couldn't open pipe" << pipe;
        QTest::newRow("FIFO handed over") << "hand-over" << "pipe" << "Couldn't open pipe" << pipe;
        QTest::newRow("device chosen in the Open panel") << "open panel" << "/dev/zero" << "Couldn't open zero" << device;
        QTest::newRow("FIFO from Open Recent") << "recent" << "pipe" << "Couldn't open pipe" << pipe;
        QTest::newRow("folder from Open Recent") << "recent" << "folder" << "Couldn't open folder" << "It is a folder.";
    }
    void onlyRegularFilesAreRead() {
        QFETCH(QString, way);
        QFETCH(QString, path);
        QFETCH(QString, alert);
        QFETCH(QString, informative);
        // The FIFO is made by the first row and kept for the rest, as mkfifo() fails on a path
        // that exists. It has to come before the check below, which would otherwise skip the rows
        // that use it.
        if (!QFileInfo::exists(root + "/pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);
        if (!QFileInfo::exists(path))
            QSKIP("no such device here");
        const QString absolute = QFileInfo(path).absoluteFilePath();
        if (way == "command line") {
            // a.txt follows the refused path to show that a refusal does not stop the remaining
            // arguments.
            app->applicationDidFinishLaunching({path, "a.txt"});
            QCOMPARE(names(app->documents()), QStringList{"a.txt"});
        } else {
            app->applicationDidFinishLaunching({});
            EditorWindow* blank = app->initialBlank();
            if (way == "hand-over")
                app->openHandedOver({absolute});
            else if (way == "open panel") {
                // The answer is queued before the command, which opens the panel and takes it.
                dialogs->answerOpenPanel({absolute});
                app->commands().perform("openFiles");
            } else
                app->commands().perform("openRecent", absolute);
            QCOMPARE(names(app->documents()), QStringList{"Untitled"});
            // The same pointer, not just the same name: a refused file must not use up the blank
            // document or replace it with another.
            QCOMPARE(app->initialBlank(), blank);
        }
        QCOMPARE(dialogs->alertMessages(), QStringList{alert});
        QCOMPARE(dialogs->alerts.first().informative, informative);
        QVERIFY(!RecentDocuments().paths().contains(absolute));
    }

    // Numbers run on for the life of the application. Untitled and Untitled 2 are both closed
    // here, yet the next new document is Untitled 3.
    void untitledNumbersNeverComeBack() {
        app->applicationDidFinishLaunching({});
        app->newTab();
        app->open(root + "/a.txt");
        QCOMPARE(names(app->documents()), (QStringList{"Untitled", "Untitled 2", "a.txt"}));
        // The blank is still there because it shared its window with Untitled 2 when a.txt was
        // opened.
        QCOMPARE(app->initialBlank(), app->documents().first());
        WindowFrame* frame = WindowFrame::of(app->current()->page());
        // An unusual rectangle, so that finding it again on the new window below can't be a
        // default. The closed window hands its geometry on to the next one.
        frame->setGeometry(30, 40, 600, 420);
        QVERIFY(frame->close());
        // The documents may leave the list only after close() has returned, so this keeps events
        // running until they have.
        QTRY_VERIFY(app->documents().isEmpty());
        QVERIFY(!app->initialBlank());
        app->newWindow();
        QCOMPARE(names(app->documents()), QStringList{"Untitled 3"});
        QCOMPARE(WindowFrame::of(app->current()->page())->geometry(), QRect(30, 40, 600, 420));
    }

    // A file replaces the launch blank only if the blank is unmodified, alone in its window and
    // current. Each of the rows that keep it breaks one of these conditions.
    void blankGivesWayToTheFirstFile_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("documents");
        QTest::newRow("untouched") << "" << QStringList{"a.txt"};
        QTest::newRow("typed into") << "type" << QStringList{"Untitled", "a.txt"};
        // Text that is back to empty counts as untouched, even though keys were pressed.
        QTest::newRow("typed and erased") << "type erase" << QStringList{"a.txt"};
        QTest::newRow("sharing its window") << "tab" << QStringList{"Untitled", "Untitled 2", "a.txt"};
        QTest::newRow("not current") << "window" << QStringList{"Untitled", "Untitled 2", "a.txt"};
    }
    void blankGivesWayToTheFirstFile() {
        QFETCH(QString, before);
        QFETCH(QStringList, documents);
        app->applicationDidFinishLaunching({});
        EditorWindow* blank = app->documents().first();
        WindowFrame* frame = WindowFrame::of(blank->page());
        const QRect geometry = frame->geometry();
        // Matched as a substring so that "type erase" runs both steps; "tab" and "window" are
        // compared whole.
        if (before.contains("type"))
            QTest::keyClicks(blank->codeView(), "x");
        if (before.contains("erase"))
            QTest::keyClick(blank->codeView(), Qt::Key_Backspace);
        if (before == "tab") {
            app->newTab();
            // newTab() leaves its own tab current. Going back to the blank makes the shared window
            // the only reason for keeping it.
            frame->setCurrentPage(blank->page());
        }
        if (before == "window")
            app->newWindow();
        app->open("a.txt");
        // Waits, because the replaced blank may go only once events have run.
        QTRY_COMPARE(names(app->documents()), documents);
        QCOMPARE(app->current()->fileName(), QString("a.txt"));
        if (documents.size() == 1) {
            QVERIFY(!app->initialBlank());
            // The file moves into the blank's own frame: same pointer, one page, geometry
            // unchanged, so the user sees no second window.
            QCOMPARE(WindowFrame::all(), QList<WindowFrame*>{frame});
            QCOMPARE(frame->count(), 1);
            QCOMPARE(frame->geometry(), geometry);
        } else {
            QCOMPARE(app->initialBlank(), app->documents().first());
        }
    }

    // Starts from a, b, c with a current. d.txt goes in after a and becomes current, so the new
    // tab goes in after d: a, d, Untitled, b, c.
    void newDocumentGoesAfterTheCurrentTab() {
        app->applicationDidFinishLaunching({"a.txt", "b.txt", "c.txt"});
        WindowFrame* frame = WindowFrame::of(app->documents().first()->page());
        frame->setCurrentPage(app->documents().first()->page());
        app->open("d.txt");
        app->newTab();
        QCOMPARE(tabNames(frame, app->documents()), (QStringList{"a.txt", "d.txt", "Untitled", "b.txt", "c.txt"}));
        QCOMPARE(app->current()->fileName(), QString("Untitled"));
        QCOMPARE(WindowFrame::all().size(), 1);
    }

    void newWindowUsesTheStoredRectangle_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("used");
        QTest::newRow("valid") << "{{40, 50}, {600, 400}}" << true;
        QTest::newRow("malformed") << "{{40, 50}, 600x400}" << false;
        QTest::newRow("off every screen") << "{{90000, 50}, {600, 400}}" << false;
    }
    void newWindowUsesTheStoredRectangle() {
        QFETCH(QString, stored);
        QFETCH(bool, used);
        app->applicationDidFinishLaunching({});
        // Stored after launching, so that the first window is already placed and only the one from
        // newWindow() can take this rectangle.
        Preferences::shared().setValue("windowFrame", stored);
        app->newWindow();
        QCOMPARE(WindowFrame::all().size(), 2);
        WindowFrame* frame = WindowFrame::of(app->current()->page());
        QCOMPARE(frame->count(), 1);
        // Formatting the geometry must give the stored text character for character when it is
        // used, and anything else when it is not.
        QCOMPARE(RectText::format(frame->geometry()) == stored, used);
        if (!used) {
            // A rejected rectangle still has to leave the window reachable, with its top left
            // corner on the primary screen.
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY(screen.contains(frame->geometry().topLeft()));
        }
    }

    void openingAnOpenFileBringsItToFront_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("same path") << "a.txt";
        QTest::newRow("through a symbolic link") << "folder/link/a.txt";
        QTest::newRow("with ..") << "folder/sub/../../a.txt";
    }
    void openingAnOpenFileBringsItToFront() {
        QFETCH(QString, path);
        app->applicationDidFinishLaunching({"a.txt", "b.txt"});
        // The file changes behind the application's back. Had opening it again read the file,
        // savedText() below would be "changed on disk".
        write(root + "/a.txt", "changed on disk\n");
        app->open(path);
        // Put back before the checks, since a failing QCOMPARE returns at once and later tests
        // would then find the wrong text in a.txt.
        write(root + "/a.txt", "text of a.txt\n");
        QCOMPARE(names(app->documents()), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(app->current(), app->documents().first());
        QCOMPARE(app->documents().first()->document().savedText(), QString("text of a.txt\n"));
        // The document keeps the path it was first opened under, whichever spelling was used the
        // second time.
        QCOMPARE(app->documents().first()->path(), std::optional<QString>(root + "/a.txt"));
    }

    void openedFilesAreRecent() {
        RecentDocuments().clear();
        app->applicationDidFinishLaunching({"a.txt", "missing.txt", "folder/link/b.txt"});
        // Newest first, without the file that failed to open, and with b.txt under its resolved
        // path, not the one through the link.
        QCOMPARE(RecentDocuments().paths(), (QStringList{root + "/b.txt", root + "/a.txt"}));
        app->commands().perform("clearRecent");
        QVERIFY(RecentDocuments().paths().isEmpty());
    }

    void openPanelOpensEveryChosenFile() {
        app->applicationDidFinishLaunching({});
        // No chosen files stands for a cancelled panel, which must leave the blank document alone.
        dialogs->answerOpenPanel({});
        app->commands().perform("openFiles");
        QCOMPARE(names(app->documents()), QStringList{"Untitled"});
        dialogs->answerOpenPanel({root + "/b.txt", root + "/a.txt"});
        app->commands().perform("openFiles");
        // The files keep the order in which they were chosen, b before a, and the first takes the
        // place of the blank.
        QCOMPARE(names(app->documents()), (QStringList{"b.txt", "a.txt"}));
        QCOMPARE(dialogs->openPanels.size(), 2);
        QVERIFY(dialogs->openPanels.first().multiple);
    }

    // The first call finds no documents and makes a blank; the second finds that blank and adds
    // nothing.
    void reopenMakesABlankOnlyWhenNothingIsOpen() {
        app->applicationShouldHandleReopen();
        QCOMPARE(names(app->documents()), QStringList{"Untitled"});
        QCOMPARE(app->initialBlank(), app->documents().first());
        app->applicationShouldHandleReopen();
        QCOMPARE(app->documents().size(), 1);
    }

    // Only a.txt and c.txt are modified, so b.txt and the untitled document raise no question. A
    // cancel ends the round: after the one on a.txt, c.txt is not asked about.
    void quittingAsksInRegistryOrder_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("quits");
        QTest::newRow("cancel at the first") << QStringList{"Cancel"} << QStringList{"a.txt"} << false;
        QTest::newRow("cancel at the last") << QStringList{"Don't Save", "Cancel"} << QStringList{"a.txt", "c.txt"} << false;
        QTest::newRow("discard both") << QStringList{"Don't Save", "Don't Save"} << QStringList{"a.txt", "c.txt"} << true;
    }
    void quittingAsksInRegistryOrder() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, quits);
        app->applicationDidFinishLaunching({"a.txt", "b.txt", "c.txt"});
        // Makes another window current, so the check on currentWhenAsked can succeed only if
        // quitting brings each document to the front.
        app->newWindow();
        QTest::keyClicks(app->documents()[0]->codeView(), "x");
        QTest::keyClicks(app->documents()[2]->codeView(), "y");
        for (const QString& answer : answers)
            dialogs->answerAlert(answer);
        QStringList currentWhenAsked;
        // Runs as each alert is shown and notes the current document at that moment, which proves
        // that the question concerns the document the user is looking at.
        dialogs->onAlert = [&](const Dialogs::Alert&) { currentWhenAsked.append(app->current()->fileName()); };

        QCOMPARE(app->applicationShouldTerminate(), quits);
        QCOMPARE(currentWhenAsked, asked);
        QStringList messages;
        for (const QString& name : asked)
            messages.append("Save changes to " + name + "?");
        QCOMPARE(dialogs->alertMessages(), messages);
        // Three files and the untitled document are all still open, even when the answer is to
        // quit: applicationShouldTerminate() decides but closes nothing.
        QCOMPARE(app->documents().size(), 4);
        // The window rectangle is stored only when quitting goes ahead. A cancelled attempt leaves
        // the preference unset.
        const std::optional<QString> stored = Preferences::shared().text("windowFrame");
        QCOMPARE(stored.has_value(), quits);
        if (quits)
            QCOMPARE(*stored, RectText::format(WindowFrame::of(app->current()->page())->geometry()));
    }

    void closingTheLastWindowQuits() {
        // Undoes the setting from startApp(), which keeps the application running in the other
        // tests.
        app->setQuitsAfterLastWindowClosed(true);
        app->applicationDidFinishLaunching({"a.txt", "b.txt"});
        WindowFrame* frame = WindowFrame::all().first();
        // Closes from inside the event loop, as a quit requested before exec() starts would have
        // no effect.
        QTimer::singleShot(0, frame, [frame] { frame->close(); });
        bool timedOut = false;
        // Ends the loop after five seconds if closing the window did not, so a missing quit fails
        // the test and does not hang it.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        guard.start(5000);
        QCoreApplication::exec();
        QVERIFY(!timedOut);
        QVERIFY(app->documents().isEmpty());
    }

    // Arguments with a leading dash go, a lone "-" included. Relative names get the current
    // directory in front with ".." left as it is, and a file URL becomes a path with its escapes
    // decoded, so %20 turns into a space.
    void fileArgumentsAreAbsolute() {
        QCOMPARE(AppDelegate::fileArguments({"-x", "a.txt", "/etc/hosts", "-", "sub/../b.txt", "file:///tmp/a%20b.txt"}),
                 (QStringList{root + "/a.txt", "/etc/hosts", root + "/sub/../b.txt", "/tmp/a b.txt"}));
    }

private:
    QTemporaryDir temp;
    // Resolved path of temp, set in initTestCase(), which runs before the data functions that use
    // it.
    QString root;
    AppDelegate* app = nullptr;
    // Owned by the shared Dialogs instance and replaced in init() for each row.
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestAppDelegate)
#include "tst_AppDelegate.moc"
