/*
 * Drives the whole application through quitting and closing windows with modified tabs, and
 * compares the questions asked with the files left on disk. Each test starts from freshly written
 * files and a new application, types into chosen documents, queues the answers and only then
 * triggers the quit or the close. Quits run inside a real event loop whose exit code tells a
 * finished quit from a cancelled one. Most tests answer through scripted dialogs; one uses real
 * message boxes, answered by a polling helper.
 */
#include "app/AppDelegate.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "platform/RectText.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file fails the comparison with the
// expected text.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop while `start` runs inside it, as a menu command does; gives the loop's exit
// code, or -1 when nothing ended the loop within `waitMs` (the quit was cancelled).
int runLoop(const std::function<void()>& start, int waitMs = 5000) {
    // The zero timer delays the call until exec() is running; an exit requested before that would
    // have no loop to end.
    QTimer::singleShot(0, start);
    // The guard is local, so a loop that ends early destroys it and its exit(-1) cannot reach a
    // later loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(waitMs);
    return QCoreApplication::exec();
}

// Answers real message boxes as a user would: the first ones by clicking the button with the
// given title, any further one with Return (its default button). Records every message asked.
class MessageBoxUser : public QObject {
public:
    explicit MessageBoxUser(QStringList clicks) : clicks_(std::move(clicks)) {
        connect(&poll_, &QTimer::timeout, this, &MessageBoxUser::answer);
        // Polling works while a box is open because a modal box runs its own event loop, in which
        // this timer still fires.
        poll_.start(10);
    }
    QStringList asked;

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box can stay the active modal widget for some ticks after its answer, so the one
        // already handled is skipped and each box uses up one click only.
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        asked.append(box->text());
        // With the clicks used up, an unexpected question is still answered and recorded, so the
        // test ends with a wrong list instead of hanging.
        if (clicks_.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        const QString title = clicks_.takeFirst();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == title)
                return button->click();
        QFAIL(qPrintable("no button " + title));
    }

    QStringList clicks_;
    QTimer poll_;
    // A QPointer turns null when its box is deleted, so a later box created at the same address is
    // not mistaken for the answered one.
    QPointer<QMessageBox> answered_;
};
} // namespace

// Quit asks each modified document once, in registry order, and one refusal cancels it; closing
// a window asks about each modified tab with that tab in front.
class TestCloseQuestions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // Resolves symbolic links in the temporary path, so that root is the same path the working
        // directory reports. The tests pass bare names such as a.txt, which are looked up there.
        root = QFileInfo(temp.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        QDir::setCurrent(root);
    }

    void init() {
        // Written again before each data row, since an earlier row may have saved its typed letter
        // into a file.
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            write(root + "/" + name, QByteArray("text of ") + name + "\n");
        dialogs = AppFixture::installDoubles();
        app = AppFixture::startApp();
    }

    void cleanup() {
        AppFixture::tearDown(app);
    }

    // The typed letter lands after the final line feed, so a saved first file reads "text of
    // a.txt\nx" and a discarded one keeps its original bytes. In the last row the first file stays
    // saved although the quit is then cancelled.
    void quitAsksEachModifiedDocumentOnce_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<QByteArray>("firstOnDisk");
        QTest::addColumn<QByteArray>("thirdOnDisk");
        const QByteArray a = "text of a.txt\n";
        const QByteArray c = "text of c.txt\n";
        QTest::newRow("discard the first, save the third")
            << QStringList{"Don't Save", "Save"} << QStringList{"a.txt", "c.txt"} << true << a << c + "z";
        QTest::newRow("discard both") << QStringList{"Don't Save", "Don't Save"} << QStringList{"a.txt", "c.txt"}
                                      << true << a << c;
        QTest::newRow("cancel at the third after discarding the first")
            << QStringList{"Don't Save", "Cancel"} << QStringList{"a.txt", "c.txt"} << false << a << c;
        QTest::newRow("save the first, cancel at the third")
            << QStringList{"Save", "Cancel"} << QStringList{"a.txt", "c.txt"} << false << a + "x" << c;
    }
    void quitAsksEachModifiedDocumentOnce() {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, quits);
        QFETCH(QByteArray, firstOnDisk);
        QFETCH(QByteArray, thirdOnDisk);
        // The documents get the indexes 0, 1 and 2 in this order. The middle one is left
        // unmodified, so a question about b.txt would show up as an extra message.
        app->applicationDidFinishLaunching({"a.txt", "b.txt", "c.txt"});
        typeAtEnd(0, "x");
        typeAtEnd(2, "z");
        for (const QString& answer : answers)
            dialogs->answerAlert(answer);

        // A quit that goes through ends the loop with 0. A cancelled one leaves it running until
        // the guard gives -1, so those rows wait just 300 ms to stay quick.
        QCOMPARE(runLoop([this] { app->terminate(); }, quits ? 5000 : 300), quits ? 0 : -1);
        QStringList messages;
        for (const QString& name : asked)
            messages.append("Save changes to " + name + "?");
        QCOMPARE(dialogs->alertMessages(), messages);
        QCOMPARE(read(root + "/a.txt"), firstOnDisk);
        QCOMPARE(read(root + "/c.txt"), thirdOnDisk);
        // The documents are still registered after either outcome: discarding or saving during a
        // quit does not close them.
        QCOMPARE(app->documents().size(), 3);
    }

    // The same questions through Qt's own message boxes, where an extra question would be
    // answered with Return, whose default is Save.
    void quitAsksOnceThroughRealDialogs() {
        // Takes the scripted dialogs out of use for this test, so that the questions appear as
        // message boxes.
        Dialogs::setShared(nullptr);
        app->applicationDidFinishLaunching({"a.txt", "b.txt", "c.txt"});
        typeAtEnd(0, "x");
        typeAtEnd(2, "z");
        // Must exist before the loop starts, as nothing else answers the boxes. A third question
        // would get Return and appear as a third entry in the asked list.
        MessageBoxUser user({"Don't Save", "Save"});

        QCOMPARE(runLoop([this] { app->terminate(); }), 0);
        QCOMPARE(user.asked, (QStringList{"Save changes to a.txt?", "Save changes to c.txt?"}));
        QCOMPARE(read(root + "/a.txt"), QByteArray("text of a.txt\n"));
        QCOMPARE(read(root + "/c.txt"), QByteArray("text of c.txt\nz"));
    }

    // Both orders are tried, so storing simply the first or the last window's frame would fail one
    // of the rows.
    void quitStoresTheCurrentWindowsFrame_data() {
        QTest::addColumn<int>("current");
        QTest::newRow("the window made first") << 0;
        QTest::newRow("the window made last") << 1;
    }
    void quitStoresTheCurrentWindowsFrame() {
        QFETCH(int, current);
        app->applicationDidFinishLaunching({"a.txt"});
        app->newWindow();
        // The two rectangles differ in position and size, so the stored text tells which window it
        // came from.
        const QList<QRect> places{QRect(40, 50, 600, 400), QRect(700, 80, 620, 420)};
        QList<WindowFrame*> frames;
        for (EditorWindow* document : app->documents())
            frames.append(WindowFrame::of(document->page()));
        QCOMPARE(frames.size(), 2);
        for (int i = 0; i < 2; ++i)
            frames[i]->setGeometry(places[i]);
        frames[current]->bringToFront();
        // Confirms that the application follows the raised window; otherwise the stored frame
        // would prove nothing.
        QCOMPARE(app->current()->page()->window(), frames[current]);

        QCOMPARE(runLoop([this] { app->terminate(); }), 0);
        QCOMPARE(Preferences::shared().text("windowFrame"), std::optional(RectText::format(places[current])));
    }

    // A window closed with its close button asks about each modified tab, in tab order, with that
    // tab shown while it is asked about.
    void closingAWindowShowsEachTabItAsksAbout() {
        app->applicationDidFinishLaunching({"a.txt", "b.txt", "c.txt", "d.txt"});
        typeAtEnd(0, "x");
        typeAtEnd(2, "z");
        WindowFrame* frame = WindowFrame::of(app->documents()[1]->page());
        // Starts on the unmodified b.txt, so the tab in front has to change before the question
        // about a.txt.
        frame->setCurrentPage(app->documents()[1]->page());
        QStringList shownWhenAsked;
        // Runs while the question is being asked and notes which document's page is in front at
        // that moment. The entry joins both names, as in "Save changes to a.txt? / a.txt", so a
        // question asked over the wrong tab is visible in the comparison.
        dialogs->onAlert = [&](const Dialogs::Alert& alert) {
            for (EditorWindow* document : app->documents())
                if (document->page() == frame->currentPage())
                    shownWhenAsked.append(alert.message + " / " + document->fileName());
        };
        dialogs->answerAlert("Don't Save");
        dialogs->answerAlert("Cancel");

        // close() returns false when the widget refuses to close, here because of the Cancel given
        // for c.txt.
        QVERIFY(!frame->close());
        QCOMPARE(shownWhenAsked,
                 (QStringList{"Save changes to a.txt? / a.txt", "Save changes to c.txt? / c.txt"}));
        QCOMPARE(frame->count(), 2); // a.txt and b.txt closed; c.txt refused, d.txt not reached
    }

private:
    // Takes an index into the application's document list. The keys go straight to that editor, so
    // its tab need not be in front.
    void typeAtEnd(int document, const QString& text) {
        CodeView* editor = app->documents()[document]->codeView();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, text);
    }

    QTemporaryDir temp;
    QString root;
    AppDelegate* app = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestCloseQuestions)
#include "tst_CloseQuestions.moc"
