/*
 * Drives a real editor window through saving and closing, with scripted answers standing in for
 * the person at the dialogs. A typical test writes a file, opens it through the fixture, types at
 * the end, queues the answers and then calls save() or confirmClose(). Afterwards it checks the
 * return value, the recorded alerts and panels, the bytes on disk and the window's own state.
 * Answers have to be queued before the call, because the questions are asked and settled inside
 * it. The fixture holds the dialogs, the registry and the files that these checks share.
 */
#include "DocumentFixture.h"

#include "main/CodeView.h"
#include "platform/RecentDocuments.h"
#include "platform/RectText.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWidget>

// The document side of an editor window: what makes it modified, the save flow with its two
// checks, and the close flow.
class DocumentSaving : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and around each data row, so
    // recorded alerts, queued answers and open windows do not carry over from one row to the next.
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void saveWritesInTheFilesOwnForm();
    // A slot whose name ends in _data is not run as a test: it fills the table for the slot named
    // without the suffix, which then runs once per row and reads its columns with QFETCH.
    void saveOverFileChangedOnDisk_data();
    void saveOverFileChangedOnDisk();
    void saveAsOntoAnotherTabsFile();
    void saveAsOntoItsOwnFileKeepsTheLanguage();
    void saveAsOntoAnExistingFile_data();
    void saveAsOntoAnExistingFile();
    void heldFileIsRefusedBeforeAnyReplaceQuestion();
    void saveAsToNewNameRedetects();
    void untitledSaveAsksWithItsName();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void keepsPermissions();
    void modifiedIsAComparison();
    void pristine();
    void close_data();
    void close();
    void closingStoresFrameAndLeavesRegistry();
    void refusedCloseKeepsPage();

private:
    std::unique_ptr<DocumentFixture> fixture;
};

// The file starts with a UTF-8 byte-order mark and uses CRLF. Both have to survive the way through
// the editor's text, first in a plain save and then in a Save As to a new name.
void DocumentSaving::saveWritesInTheFilesOwnForm() {
    const QString path = fixture->path("crlf.txt");
    DocumentFixture::write(path, "\xEF\xBB\xBFone\r\ntwo\r\n");
    EditorWindow* window = fixture->open(path);
    QVERIFY(!window->dirty());
    typeAtEnd(window, "three");
    QVERIFY(window->dirty());
    QCOMPARE(window->page()->windowTitle(), QStringLiteral("crlf.txt[*]"));
    QVERIFY(window->page()->isWindowModified());

    QVERIFY(window->save(false));
    // "three" was typed after the last line break, so the file now ends without one: saving adds
    // no final newline of its own.
    QCOMPARE(DocumentFixture::read(path), QByteArray("\xEF\xBB\xBFone\r\ntwo\r\nthree"));
    QVERIFY(fixture->dialogs->savePanels.isEmpty());
    QVERIFY(fixture->dialogs->alerts.isEmpty());
    QVERIFY(!window->dirty());
    QVERIFY(!window->page()->isWindowModified());
    // The digest covers the raw bytes, mark and carriage returns included, not the decoded text.
    // The next check for outside changes compares against it, so it must match what was just
    // written.
    QCOMPARE(window->document().savedDigest(), std::optional(FileDigest(DocumentFixture::read(path))));

    // Under a new name too, the newline style and byte-order mark stay the file's own.
    const QString copy = fixture->path("copy.txt");
    fixture->dialogs->answerSavePanel(copy);
    QVERIFY(window->save(true));
    QCOMPARE(DocumentFixture::read(copy), QByteArray("\xEF\xBB\xBFone\r\ntwo\r\nthree"));
    // The panel is offered the current name and folder of the document, not those of the copy,
    // since it is shown before the new location is taken over.
    QCOMPARE(fixture->dialogs->savePanels.last().nameField, QStringLiteral("crlf.txt"));
    QCOMPARE(fixture->dialogs->savePanels.last().directory, QFileInfo(path).canonicalPath());
}

void DocumentSaving::saveOverFileChangedOnDisk_data() {
    QTest::addColumn<QString>("change");  // what happens to the file on disk before saving
    QTest::addColumn<QString>("answer");  // button chosen, when asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    // The file is written again with the same bytes. What counts is the content, so a newer
    // modification time alone must not raise the question.
    QTest::newRow("identical rewrite is not a change") << "rewrite same" << "" << false << true;
    QTest::newRow("other bytes, overwrite") << "rewrite other" << "Overwrite" << true << true;
    QTest::newRow("other bytes, cancel") << "rewrite other" << "Cancel" << true << false;
    QTest::newRow("deleted, overwrite recreates") << "delete" << "Overwrite" << true << true;
    QTest::newRow("deleted, cancel") << "delete" << "Cancel" << true << false;
}

// The document always holds "original\nmine" when save(false) runs; the rows vary what happened to
// the file in the meantime and how the question is answered.
void DocumentSaving::saveOverFileChangedOnDisk() {
    QFETCH(QString, change);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    const QString path = fixture->path("notes.txt");
    DocumentFixture::write(path, "original\n");
    EditorWindow* window = fixture->open(path);
    typeAtEnd(window, "mine");

    if (change == "rewrite same")
        DocumentFixture::write(path, "original\n");
    else if (change == "rewrite other")
        DocumentFixture::write(path, "theirs\n");
    else
        QVERIFY(QFile::remove(path));
    // Read after the outside change, so a cancelled save is compared with what the other program
    // left, "theirs\n" for example, and not with the content the document was opened from.
    const QByteArray before = DocumentFixture::read(path);
    if (!answer.isEmpty())
        fixture->dialogs->answerAlert(answer);

    QCOMPARE(window->save(false), saved);
    QCOMPARE(fixture->dialogs->alerts.size(), asked ? 1 : 0);
    if (asked) {
        const Dialogs::Alert& alert = fixture->dialogs->alerts.first();
        QCOMPARE(alert.message, QStringLiteral("File changed outside Kelpad"));
        QCOMPARE(alert.informative, QStringLiteral("Overwrite the version on disk?"));
        QCOMPARE(alert.buttons, QStringList({"Overwrite", "Cancel"}));
    }
    QCOMPARE(DocumentFixture::read(path), saved ? QByteArray("original\nmine") : before);
    // For "delete" with "Cancel" both sides are false: the refused save must not bring the file
    // back. With "Overwrite" the file has to exist again.
    QCOMPARE(QFile::exists(path), saved || change != "delete");
    QCOMPARE(window->dirty(), !saved);
}

void DocumentSaving::saveAsOntoAnotherTabsFile() {
    const QString theirs = fixture->path("theirs.txt");
    DocumentFixture::write(theirs, "theirs\n");
    QVERIFY(QFile::link(theirs, fixture->path("link.txt")));
    fixture->open(theirs);
    EditorWindow* window = fixture->untitled();
    typeAtEnd(window, "mine");

    // Three spellings of one file: its plain path, a symbolic link to it and a path with "." and
    // ".." parts. Comparing path strings as typed would miss the last two and let two tabs write
    // the same file.
    for (const QString& target : {theirs, fixture->path("link.txt"), fixture->path("./sub/../theirs.txt")}) {
        fixture->dialogs->answerSavePanel(target);
        QVERIFY2(!window->save(true), qPrintable(target));
        QCOMPARE(fixture->dialogs->alerts.last().message, QStringLiteral("File is already open"));
        QCOMPARE(fixture->dialogs->alerts.last().informative,
                 QStringLiteral("Choose a different destination or close its existing tab first."));
        // At most one button means this is a notice and not a question: there is no way to
        // overwrite from here.
        QVERIFY(fixture->dialogs->alerts.last().buttons.size() <= 1);
    }
    QCOMPARE(fixture->dialogs->alerts.size(), 3);
    QCOMPARE(DocumentFixture::read(theirs), QByteArray("theirs\n"));
    // The refused target must not stick to the document: it stays untitled and modified, so its
    // text can still be saved elsewhere.
    QVERIFY(!window->path());
    QVERIFY(window->dirty());
}

// Save As onto the document's own file behaves like a plain save: the question is the one about
// outside changes, not the one about replacing a file, and the language chosen by hand stays.
void DocumentSaving::saveAsOntoItsOwnFileKeepsTheLanguage() {
    const QString path = fixture->path("script.py");
    DocumentFixture::write(path, "print(1)\n");
    EditorWindow* window = fixture->open(path);
    QCOMPARE(window->language().id, QStringLiteral("python"));
    window->setLanguage(Language::plain());
    DocumentFixture::write(path, "print(2)\n");

    // Spelled with "./" on purpose: the target must be recognised as the document's own file
    // although the string differs from its path.
    fixture->dialogs->answerSavePanel(fixture->path("./script.py"));
    fixture->dialogs->answerAlert("Cancel");
    QVERIFY(!window->save(true));
    QCOMPARE(fixture->dialogs->alertMessages(), QStringList{"File changed outside Kelpad"});

    fixture->dialogs->answerSavePanel(path);
    fixture->dialogs->answerAlert("Overwrite");
    QVERIFY(window->save(true));
    QCOMPARE(DocumentFixture::read(path), QByteArray("print(1)\n"));
    // Detecting the language again from the name would give "python", as it did on opening, so
    // plain here shows that no detection took place.
    QCOMPARE(window->language(), Language::plain());
}

void DocumentSaving::saveAsOntoAnExistingFile_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("saved");
    const QString replace = QStringLiteral("\u201cother.txt\u201d already exists. Do you want to replace it?");
    QTest::newRow("replace") << "other.txt" << "Replace" << QStringList{replace} << true;
    QTest::newRow("cancel") << "other.txt" << "Cancel" << QStringList{replace} << false;
    // With an empty answer none is queued, so the alert is closed without a choice. That has to
    // count as a refusal, with the same outcome as "Cancel".
    QTest::newRow("dismissed") << "other.txt" << "" << QStringList{replace} << false;
    // One expected message: the check for a file held by another tab comes before the replace
    // question, which is not asked at all.
    QTest::newRow("held by another tab: refused, nothing asked")
        << "held.txt" << "" << QStringList{"File is already open"} << false;
    QTest::newRow("a new file: nothing asked") << "new.txt" << "" << QStringList{} << true;
}

void DocumentSaving::saveAsOntoAnExistingFile() {
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(QStringList, asked);
    QFETCH(bool, saved);
    DocumentFixture::write(fixture->path("other.txt"), "other\n");
    DocumentFixture::write(fixture->path("held.txt"), "held\n");
    // Opened in every row, so that "held.txt" belongs to another tab while the untitled window
    // tries to save.
    fixture->open(fixture->path("held.txt"));
    EditorWindow* window = fixture->untitled();
    typeAtEnd(window, "mine");
    const QString path = fixture->path(target);
    const QByteArray before = DocumentFixture::read(path);
    fixture->dialogs->answerSavePanel(path);
    if (!answer.isEmpty())
        fixture->dialogs->answerAlert(answer);

    QCOMPARE(window->save(true), saved);
    QCOMPARE(fixture->dialogs->alertMessages(), asked);
    // All rows with this target expect the replace question, so there is an alert for first() to
    // return. The "new.txt" row has none, and first() on an empty list is not allowed.
    if (target == "other.txt") {
        const Dialogs::Alert& alert = fixture->dialogs->alerts.first();
        QCOMPARE(alert.buttons, QStringList({"Cancel", "Replace"})); // Return keeps the file
        QCOMPARE(alert.style, Dialogs::AlertStyle::warning);
    }
    QCOMPARE(DocumentFixture::read(path), saved ? QByteArray("mine") : before);
    // An untitled document gains a path through a successful save and stays without one after a
    // refusal.
    QCOMPARE(window->path().has_value(), saved);
}

// Through Qt's own save panel and message boxes: choosing a file another tab holds is refused at
// once; Qt's panel does not first ask whether to replace it.
void DocumentSaving::heldFileIsRefusedBeforeAnyReplaceQuestion() {
    // Takes the scripted dialogs away, so that save(true) opens real widgets for the timer below
    // to find.
    Dialogs::setShared(nullptr);
    const QString held = fixture->path("crlf.txt");
    DocumentFixture::write(held, "held\r\n");
    fixture->open(held);
    EditorWindow* window = fixture->untitled();
    typeAtEnd(window, "mine");
    window->page()->show();

    QStringList shown;
    QTimer user;
    // A QPointer becomes null when its widget is destroyed. A plain pointer could equal the
    // address of a later dialog, which would then be skipped and left open.
    QPointer<QWidget> answered;
    // save(true) does not return while a dialog is open, so the user's part has to be played from
    // a timer that fires inside the dialog's own event loop.
    connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer ticks every 10 ms and may fire again before the queued call has closed the
        // dialog. Remembering the one already answered keeps it from being recorded twice.
        if (!modal || !modal->isVisible() || modal == answered)
            return;
        answered = modal;
        // Queued: a question the panel asks runs its own loop, and this timer must still tick.
        if (auto* panel = qobject_cast<QFileDialog*>(modal)) {
            shown.append(QStringLiteral("save panel"));
            panel->selectFile(held);
            // The first panel is accepted with the held file selected. A panel met later is
            // rejected, so the flow ends and the comparison below fails with an extra entry
            // instead of the test looping.
            QMetaObject::invokeMethod(panel, shown.size() == 1 ? "accept" : "reject", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown.append(box->text());
            QMetaObject::invokeMethod(box->buttons().constFirst(), "click", Qt::QueuedConnection);
        }
    });
    user.start(10);

    QVERIFY(!window->save(true));
    // A replace question from Qt's panel would be a message box too, and its text would appear in
    // this list. Two entries show that the refusal came directly after the panel.
    QCOMPARE(shown, (QStringList{"save panel", "File is already open"}));
    QCOMPARE(DocumentFixture::read(held), QByteArray("held\r\n"));
}

// Saving "notes.txt" as "notes.py" moves the document to the new file: path, title, language and
// the recent list all follow.
void DocumentSaving::saveAsToNewNameRedetects() {
    const QString path = fixture->path("notes.txt");
    DocumentFixture::write(path, "x = 1\n");
    EditorWindow* window = fixture->open(path);
    QCOMPARE(window->language(), Language::plain());
    // The old file changes on disk first, yet no alert is expected: the save goes to another path,
    // so nothing of that version is at risk. The old file keeps its changed bytes.
    DocumentFixture::write(path, "changed on disk\n");

    const QString renamed = fixture->path("notes.py");
    fixture->dialogs->answerSavePanel(renamed);
    QVERIFY(window->save(true));
    QVERIFY(fixture->dialogs->alerts.isEmpty());
    QCOMPARE(window->path(), std::optional(FilePath::normalized(renamed)));
    QCOMPARE(window->fileName(), QStringLiteral("notes.py"));
    QCOMPARE(window->page()->windowTitle(), QStringLiteral("notes.py[*]"));
    QCOMPARE(window->language().id, QStringLiteral("python"));
    QCOMPARE(DocumentFixture::read(path), QByteArray("changed on disk\n"));
    QCOMPARE(DocumentFixture::read(renamed), QByteArray("x = 1\n"));
    // value(0) yields an empty default when the list has no entries, so a missing entry fails the
    // comparison instead of reading past the end.
    QCOMPARE(RecentDocuments().paths().value(0), FilePath::normalized(renamed));
}

// save(false) has no path to write to and falls back to the save panel, offering the document's
// name but no folder. After the cancelled attempt it is still untitled, so the second call opens
// the panel again.
void DocumentSaving::untitledSaveAsksWithItsName() {
    EditorWindow* window = fixture->untitled(QStringLiteral("Untitled 2"));
    typeAtEnd(window, "draft");
    QVERIFY(!window->save(false)); // the panel is cancelled
    QCOMPARE(fixture->dialogs->savePanels.size(), 1);
    QCOMPARE(fixture->dialogs->savePanels.first().nameField, QStringLiteral("Untitled 2"));
    QVERIFY(fixture->dialogs->savePanels.first().directory.isEmpty());
    QVERIFY(!window->path());

    const QString path = fixture->path("draft.txt");
    fixture->dialogs->answerSavePanel(path);
    QVERIFY(window->save(false));
    QVERIFY(fixture->dialogs->alerts.isEmpty());
    QCOMPARE(DocumentFixture::read(path), QByteArray("draft"));
}

namespace {
// Makes a folder refuse new files, also for a user whose rights ignore permissions.
bool lockFolder(const QString& folder, bool locked) {
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!locked) {
        // The immutable flag has to go first, because while it is set the permissions cannot be
        // changed. The exit code is ignored: the flag may not have been set, and setPermissions()
        // decides the result.
        QProcess::execute("chattr", {"-i", folder});
        return QFile::setPermissions(folder, open);
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Removing the write permission does not stop root, so an actual attempt to create a file
    // decides whether the immutable flag is needed too. The temporary QFile is closed by the end
    // of the condition, before the probe is removed.
    if (QFile(folder + "/probe").open(QIODevice::WriteOnly)) {
        QFile::remove(folder + "/probe");
        if (QProcess::execute("chattr", {"+i", folder}) != 0)
            return false;
    }
    // The answer comes from a second attempt and not from the calls above, so true means that
    // creating a file really fails here.
    return !QFile(folder + "/probe").open(QIODevice::WriteOnly);
}
} // namespace

void DocumentSaving::failedWriteChangesNothing_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("read-only folder") << false;
    // Needs no locked folder: the target lies below "file.txt", which is a regular file, so
    // nothing can be created there.
    QTest::newRow("save as below a file") << true;
}

void DocumentSaving::failedWriteChangesNothing() {
    QFETCH(bool, saveAs);
    const QString folder = fixture->path("locked");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/file.txt";
    DocumentFixture::write(path, "old\n");
    EditorWindow* window = fixture->open(path);
    typeAtEnd(window, "new");
    if (saveAs) {
        fixture->dialogs->answerSavePanel(path + "/below.txt");
    } else if (!lockFolder(folder, true)) {
        // Undoes a lock that may have taken hold in part before the test is skipped, since QSKIP
        // leaves the function.
        lockFolder(folder, false);
        QSKIP("cannot make a folder read-only here");
    }

    const std::optional<FileDigest> digestBefore = window->document().savedDigest();
    const bool saved = window->save(saveAs);
    // Unlocked before the result is checked: a failing QVERIFY returns at once and would leave
    // behind a folder that cannot be cleaned up. In the "save as" row nothing was locked, and the
    // call merely sets the owner's permissions.
    QVERIFY(lockFolder(folder, false));
    QVERIFY(!saved);
    QCOMPARE(fixture->dialogs->alertMessages(), QStringList{"Save failed"});
    QVERIFY(!fixture->dialogs->alerts.first().informative.isEmpty());
    QCOMPARE(DocumentFixture::read(path), QByteArray("old\n"));
    // Hidden files are listed too, so a temporary file left over from the failed write would show
    // up here.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"file.txt"});
    QVERIFY(window->dirty());
    QCOMPARE(window->path(), std::optional(FilePath::normalized(path)));
    // The saved digest and saved text must still describe "old\n". Had the failure moved them on,
    // the document would look unmodified, or the next save would take the untouched file for one
    // changed outside.
    QCOMPARE(window->document().savedDigest(), digestBefore);
    QCOMPARE(window->document().savedText(), QStringLiteral("old\n"));
}

void DocumentSaving::keepsPermissions() {
    const QString path = fixture->path("tool.sh");
    DocumentFixture::write(path, "echo\n");
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    EditorWindow* window = fixture->open(path);
    typeAtEnd(window, "x");
    QVERIFY(window->save(false));
    // Qt reports the current user's rights in the User bits besides the Owner bits. The mode set
    // above has no User bits, so they are masked out before comparing.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
}

// Modified means that the text differs from the saved text, not that an edit took place. Going
// back to the saved text by undo, or by setting it anew, therefore clears the mark.
void DocumentSaving::modifiedIsAComparison() {
    const QString path = fixture->path("cafe.txt");
    DocumentFixture::write(path, "caf\xC3\xA9\n"); // precomposed é
    EditorWindow* window = fixture->open(path);

    typeAtEnd(window, "abc");
    QVERIFY(window->dirty());
    // One undo for each typed letter of "abc"; the text check that follows confirms that this
    // leads back to the opened content.
    for (int i = 0; i < 3; ++i)
        window->codeView()->undo();
    QCOMPARE(window->codeView()->text(), QStringLiteral("caf\u00e9\n"));
    QVERIFY(!window->dirty());
    QVERIFY(!window->page()->isWindowModified());
    QVERIFY(window->confirmClose());
    QVERIFY(fixture->dialogs->alerts.isEmpty());

    // The same letter written with a combining mark is the same text.
    window->codeView()->setPlainText(QStringLiteral("cafe\u0301\n"));
    // Here the text has six code units, "e" followed by U+0301, against five in the saved one.
    // They are canonically equivalent in Unicode, so a comparison unit by unit would wrongly
    // report a change.
    QVERIFY(!window->dirty());
    window->codeView()->setPlainText(QStringLiteral("cafe\n"));
    QVERIFY(window->dirty());
}

void DocumentSaving::pristine() {
    EditorWindow* window = fixture->untitled();
    QVERIFY(window->pristine());
    typeAtEnd(window, "a");
    QVERIFY(!window->pristine());
    window->codeView()->undo();
    // Undoing the single letter is enough: the state follows from the present text and location,
    // not from whether the window was ever typed in.
    QVERIFY(window->pristine());

    fixture->dialogs->answerSavePanel(fixture->path("empty.txt"));
    QVERIFY(window->save(false));
    QVERIFY(!window->pristine()); // it has a location now, though still empty
}

void DocumentSaving::close_data() {
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("clean: nothing asked") << true << false << "" << true << false;
    QTest::newRow("save") << true << true << "Save" << true << true;
    QTest::newRow("cancel") << true << true << "Cancel" << false << false;
    // The one edited row where the page closes and the file keeps its old content; "closes" and
    // "written" are separate columns because of it.
    QTest::newRow("don't save") << true << true << "Don't Save" << true << false;
    QTest::newRow("dismissed") << true << true << "" << false << false;
    // Choosing "Save" is not enough to close. The panel gets no answer and counts as cancelled, so
    // the save fails and the close must fail with it, or the text would be lost.
    QTest::newRow("untitled, save panel cancelled") << false << true << "Save" << false << false;
}

void DocumentSaving::close() {
    QFETCH(bool, titled);
    QFETCH(bool, edited);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    const QString path = fixture->path("letter.txt");
    // Written in the untitled row as well, where it belongs to no window and must come out
    // unchanged in the last check.
    DocumentFixture::write(path, "Dear\n");
    EditorWindow* window = titled ? fixture->open(path) : fixture->untitled();
    if (edited)
        typeAtEnd(window, "Sir");
    if (!answer.isEmpty())
        fixture->dialogs->answerAlert(answer);

    QCOMPARE(window->confirmClose(), closes);
    QCOMPARE(fixture->dialogs->alerts.size(), edited ? 1 : 0);
    if (edited) {
        const Dialogs::Alert& alert = fixture->dialogs->alerts.first();
        QCOMPARE(alert.message, "Save changes to " + window->fileName() + "?");
        QCOMPARE(alert.informative, QStringLiteral("Your changes will be lost if you don't save them."));
        QCOMPARE(alert.buttons, QStringList({"Save", "Cancel", "Don't Save"}));
        QCOMPARE(alert.style, Dialogs::AlertStyle::warning);
    }
    // A panel appears just for an untitled document that is to be saved; a titled one goes to its
    // own path without asking.
    QCOMPARE(fixture->dialogs->savePanels.size(), !titled && answer == "Save" ? 1 : 0);
    QCOMPARE(DocumentFixture::read(path), written ? QByteArray("Dear\nSir") : QByteArray("Dear\n"));
}

void DocumentSaving::closingStoresFrameAndLeavesRegistry() {
    EditorWindow* window = fixture->untitled();
    QWidget* page = window->page();
    page->setGeometry(40, 60, 700, 500);
    page->show();
    // close() returns whether the page accepted it. The page's geometry is read further down, so
    // closing must not delete the widget at once.
    QVERIFY(page->close());
    QCOMPARE(fixture->registry.removed, QList<EditorWindow*>{window});
    QVERIFY(!fixture->registry.list.contains(window));
    const std::optional<QString> stored = Preferences::shared().text("windowFrame");
    QVERIFY(stored);
    // Compared with the geometry the page reports and not with the numbers set above, which a
    // window system may adjust once the page is shown.
    QCOMPARE(RectText::parse(*stored), std::optional(page->geometry()));
}

// The counterpart of the test above: a cancelled close must stop before its side effects, so the
// page stays visible, the registry is told nothing and no frame is stored.
void DocumentSaving::refusedCloseKeepsPage() {
    EditorWindow* window = fixture->untitled();
    QWidget* page = window->page();
    page->show();
    typeAtEnd(window, "unsaved");
    fixture->dialogs->answerAlert("Cancel");
    QVERIFY(!page->close());
    QVERIFY(page->isVisible());
    QVERIFY(fixture->registry.removed.isEmpty());
    QVERIFY(!Preferences::shared().value("windowFrame").isValid());
}

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DocumentSaving)
#include "tst_DocumentSaving.moc"
