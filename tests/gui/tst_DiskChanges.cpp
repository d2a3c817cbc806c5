#include "DocumentFixture.h"

#include "main/ElidedLabel.h"
#include "main/ReloadBar.h"

#include <QPushButton>
#include <QSaveFile>

// A document's file changed by another program while it is open: the bar above the text, its two
// answers, and what stays as it was (nothing is taken from the disk without asking).
class DiskChanges : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void changeOffersReload_data();
    void changeOffersReload();
    void sameSizeChangeIsSeen();
    void reloadIsOneUndoableEdit();
    void keepMineLeavesEverything();
    void deletedFile();
    void ownSavesRaiseNothing();
    void undecodableFileIsNotTaken();

private:
    EditorWindow* openShown(const QByteArray& bytes, const QString& name = QStringLiteral("file.txt")) {
        const QString path = fixture->path(name);
        DocumentFixture::write(path, bytes);
        EditorWindow* window = fixture->open(path);
        window->page()->show();
        return window;
    }
    static ReloadBar* bar(EditorWindow* window) { return window->page()->findChild<ReloadBar*>(); }
    static bool barShown(EditorWindow* window) { return bar(window)->isVisible(); }
    static void activate(EditorWindow* window) {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window->page(), &activation);
    }
    static QPushButton* button(EditorWindow* window, const QString& title) {
        for (QPushButton* button : bar(window)->findChildren<QPushButton*>())
            if (button->text() == title)
                return button;
        return nullptr;
    }
    static void click(EditorWindow* window, const QString& title) {
        QPushButton* found = button(window, title);
        QVERIFY2(found && found->isVisible(), qPrintable(title));
        QTest::mouseClick(found, Qt::LeftButton);
    }
    // Rewrites the file the way many programs save: a new file renamed over the old one.
    static void replaceOnDisk(const QString& path, const QByteArray& bytes) {
        QSaveFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        QVERIFY(out.commit());
    }

    std::unique_ptr<DocumentFixture> fixture;
};

void DiskChanges::changeOffersReload_data() {
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("byActivation");
    QTest::newRow("written in place, seen by the watcher") << false << false;
    QTest::newRow("replaced by a rename, seen by the watcher") << true << false;
    QTest::newRow("written in place, seen on activation") << false << true;
}

void DiskChanges::changeOffersReload() {
    QFETCH(bool, replaced);
    QFETCH(bool, byActivation);
    EditorWindow* window = openShown("one\ntwo\n");
    QVERIFY(!barShown(window));
    const QString path = *window->path();

    if (replaced)
        replaceOnDisk(path, "one\r\nTWO\r\nthree\r\n");
    else
        DocumentFixture::write(path, "one\r\nTWO\r\nthree\r\n");
    if (byActivation) {
        activate(window);
        QVERIFY(barShown(window));
    } else {
        QTRY_VERIFY(barShown(window));
    }
    QCOMPARE(bar(window)->message(), QStringLiteral("The file changed on disk."));
    QCOMPARE(window->codeView()->text(), QStringLiteral("one\ntwo\n")); // nothing taken without asking

    click(window, "Reload");
    QVERIFY(!barShown(window));
    QCOMPARE(window->codeView()->text(), QStringLiteral("one\nTWO\nthree\n"));
    QVERIFY(!window->dirty());
    QCOMPARE(window->document().savedDigest(), std::optional(FileDigest("one\r\nTWO\r\nthree\r\n")));
    QVERIFY(window->status()->text().endsWith(QStringLiteral("CRLF")));

    // The watcher still follows the file after the reload (also after a rename replaced it).
    DocumentFixture::write(path, "again\n");
    QTRY_VERIFY(barShown(window));
}

// Only the content tells: the size is the same, and the window was shown without reading the file
// again since it was opened.
void DiskChanges::sameSizeChangeIsSeen() {
    EditorWindow* window = openShown("one\ntwo\n");
    QVERIFY(!barShown(window));
    const QString path = *window->path();
    DocumentFixture::write(path, "one\nTWO\n");
    // A later time than the clock's tick, which may not have moved since the file was read.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    activate(window);
    QVERIFY(barShown(window));
    QVERIFY(window->document().changedOnDisk(path));
}

void DiskChanges::reloadIsOneUndoableEdit() {
    EditorWindow* window = openShown("alpha\nbeta\n");
    typeAtEnd(window, "gamma");
    DocumentFixture::write(*window->path(), "alpha\nBETA\n");
    activate(window);
    click(window, "Reload");
    QCOMPARE(window->codeView()->text(), QStringLiteral("alpha\nBETA\n"));
    QVERIFY(!window->dirty());

    window->codeView()->undo();
    QCOMPARE(window->codeView()->text(), QStringLiteral("alpha\nbeta\ngamma"));
    QVERIFY(window->dirty());
    window->codeView()->redo();
    QVERIFY(!window->dirty());
}

void DiskChanges::keepMineLeavesEverything() {
    EditorWindow* window = openShown("mine\n");
    typeAtEnd(window, "edited");
    const QString path = *window->path();
    DocumentFixture::write(path, "theirs\n");
    activate(window);
    click(window, "Keep Mine");
    QVERIFY(!barShown(window));
    QCOMPARE(window->codeView()->text(), QStringLiteral("mine\nedited"));
    QCOMPARE(window->document().savedDigest(), std::optional(FileDigest("mine\n")));
    QVERIFY(window->dirty());

    // The same version on disk is not announced again; a newer one is.
    activate(window);
    window->page()->hide();
    window->page()->show();
    QVERIFY(!barShown(window));
    DocumentFixture::write(path, "theirs, longer\n");
    activate(window);
    QVERIFY(barShown(window));
    click(window, "Keep Mine");

    // Saving still asks before overwriting the other version.
    fixture->dialogs->answerAlert(QStringLiteral("Cancel"));
    QVERIFY(!window->save(false));
    QCOMPARE(fixture->dialogs->alertMessages(), QStringList{QStringLiteral("File changed outside Kelpad")});
    QCOMPARE(DocumentFixture::read(path), QByteArray("theirs, longer\n"));
}

void DiskChanges::deletedFile() {
    EditorWindow* window = openShown("kept\n");
    const QString path = *window->path();
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY(barShown(window));
    QVERIFY(bar(window)->message().contains(QStringLiteral("deleted")));
    QVERIFY(!button(window, "Reload")->isVisible());
    click(window, "Keep Mine");
    activate(window);
    QVERIFY(!barShown(window));

    // The file comes back: with other content it is announced, with the saved content it is not.
    DocumentFixture::write(path, "other\n");
    QTRY_VERIFY(barShown(window));
    QVERIFY(button(window, "Reload")->isVisible());
    DocumentFixture::write(path, "kept\n");
    QTRY_VERIFY(!barShown(window));
}

void DiskChanges::ownSavesRaiseNothing() {
    EditorWindow* window = openShown("draft\n");
    typeAtEnd(window, "more");
    QVERIFY(window->save(false));
    QTest::qWait(200); // the watcher's notices of our own write arrive, and must say nothing
    activate(window);
    QVERIFY(!barShown(window));

    // After Save As the new file is the one followed; the old one is left alone.
    const QString old = *window->path();
    fixture->dialogs->answerSavePanel(fixture->path("renamed.txt"));
    QVERIFY(window->save(true));
    QTest::qWait(200);
    DocumentFixture::write(old, "old file changed\n");
    QTest::qWait(200);
    activate(window);
    QVERIFY(!barShown(window));
    DocumentFixture::write(*window->path(), "new file changed\n");
    QTRY_VERIFY(barShown(window));
}

void DiskChanges::undecodableFileIsNotTaken() {
    EditorWindow* window = openShown("text\n");
    DocumentFixture::write(*window->path(), QByteArray("bin\0ary", 7));
    activate(window);
    click(window, "Reload");
    QCOMPARE(fixture->dialogs->alertMessages(), QStringList{QStringLiteral("Couldn't open file.txt")});
    QCOMPARE(fixture->dialogs->alerts.first().informative, QStringLiteral("Kelpad supports UTF-8 text files only."));
    QCOMPARE(window->codeView()->text(), QStringLiteral("text\n"));
    QCOMPARE(window->document().savedDigest(), std::optional(FileDigest("text\n")));
    QVERIFY(barShown(window)); // the question is still open
}

QTEST_MAIN(DiskChanges)
#include "tst_DiskChanges.moc"
