#include "DocumentFixture.h"

#include "app/AppDelegate.h"
#include "main/ProgressiveLoad.h"
#include "platform/FileDigest.h"
#include "platform/FilePath.h"
#include "main/StatusText.h"
#include "platform/widgets/WindowFrame.h"
#include "tests/gui/AppFixture.h"
#include "main/ElidedLabel.h"
#include "main/FindBar.h"
#include "main/ReloadBar.h"
#include "tests/support/MemoryPreferences.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTextDocument>

namespace {
// Ordinary source lines, just over the length that loads progressively.
QString longText() {
    QString text;
    for (int line = 0; text.size() <= ProgressiveLoad::threshold; ++line)
        text += QStringLiteral("int value_%1 = compute(%1, \"text\"); // note\n").arg(line);
    return text;
}

// A window opened on a long C file, shown while it is still filling its view.
struct LongFile {
    DocumentFixture fixture;
    const QString text = longText();
    EditorWindow* window = nullptr;
    LongFile() {
        DocumentFixture::write(fixture.path("long.c"), text.toUtf8());
        window = fixture.open(fixture.path("long.c"));
        window->page()->show();
    }
};

bool waitLoaded(EditorWindow& window) {
    QElapsedTimer waited;
    waited.start();
    while (window.loading() && waited.elapsed() < 60'000)
        QTest::qWait(10);
    return !window.loading();
}

// A search given while the file loads, for text the file does not hold.
void findWhatIsNotThere(EditorWindow& window) {
    window.showSearch();
    window.findBar()->query()->setText(QStringLiteral("no such text"));
    window.findNext();
}
} // namespace

class TestProgressiveLoad : public QObject {
    Q_OBJECT
private slots:
    void chunkEnd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("end");
        QTest::newRow("after the last line break in reach") << QString("ab\ncd\nef\ngh") << 0LL << 7LL << 6LL;
        QTest::newRow("the rest when it fits") << QString("ab\ncd") << 3LL << 10LL << 5LL;
        QTest::newRow("a long line is cut at the size") << QString("abcdefgh\n") << 0LL << 4LL << 4LL;
        QTest::newRow("not inside a surrogate pair")
            << (QString("abc") + QChar(0xD83D) + QChar(0xDE00) + "xyz") << 0LL << 4LL << 3LL;
        QTest::newRow("a pair at the start is kept whole")
            << (QString(QChar(0xD83D)) + QChar(0xDE00) + "xyz") << 0LL << 1LL << 2LL;
        QTest::newRow("not between CR and LF") << QString("abc\r\nxyz") << 0LL << 4LL << 3LL;
        QTest::newRow("after the LF of a CR LF") << QString("ab\r\ncd") << 0LL << 5LL << 4LL;
        QTest::newRow("after a lone CR") << QString("abc\rxyz") << 0LL << 5LL << 4LL;
        QTest::newRow("CR LF cut in a long line") << QString("abcdef\r\n") << 2LL << 5LL << 6LL;
        QTest::newRow("after a paragraph separator") << (QString("ab") + QChar(0x2029) + "cd") << 0LL << 4LL << 3LL;
        QTest::newRow("empty") << QString() << 0LL << 4LL << 0LL;
    }
    void chunkEnd() {
        QFETCH(QString, text);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, end);
        QCOMPARE(ProgressiveLoad::chunkEnd(text, from, size), end);
    }

    // A line that does not fit a chunk goes in whole: in pieces it would be laid out once per piece.
    void wholeLinesEnd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qsizetype>("end");
        QTest::newRow("whole lines in reach") << QString("ab\ncd\nef\ngh") << 0LL << 7LL << 6LL;
        QTest::newRow("a long line through its break") << QString("abcdefgh\nij") << 0LL << 4LL << 9LL;
        QTest::newRow("the rest of a line begun earlier") << QString("abcdefgh\nij") << 2LL << 3LL << 9LL;
        QTest::newRow("through the LF of a CR LF") << QString("abcdef\r\nxy") << 0LL << 6LL << 8LL;
        QTest::newRow("a long last line to the end") << QString("abcdefgh") << 0LL << 4LL << 8LL;
        QTest::newRow("surrogate pairs inside the line") << (QString("ab") + QChar(0xD83D) + QChar(0xDE00) + "c\nd") << 0LL << 3LL << 6LL;
    }
    void wholeLinesEnd() {
        QFETCH(QString, text);
        QFETCH(qsizetype, from);
        QFETCH(qsizetype, size);
        QFETCH(qsizetype, end);
        QCOMPARE(ProgressiveLoad::wholeLinesEnd(text, from, size), end);
    }

    // Whatever the chunks, the view ends up exactly as if the text had been set whole.
    void sameAsWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("chunk");
        const QString lines = QStringLiteral("first\nsecond line\n\nfourth\n");
        QTest::newRow("LF, chunks of one") << lines << 1LL;
        QTest::newRow("LF, chunks of three") << lines << 3LL;
        QTest::newRow("CRLF, boundaries right after CR") << QStringLiteral("ab\r\ncd\r\nef\r\n") << 3LL;
        QTest::newRow("lone CRs") << QStringLiteral("a\rb\r\rc") << 2LL;
        const QString faces = QString(QChar(0xD83D)) + QChar(0xDE00);
        QTest::newRow("surrogate pairs on every boundary") << QString(faces + faces + "x" + faces + "\n" + faces) << 1LL;
        QTest::newRow("one long line") << QString(5000, QLatin1Char('x')) << 333LL;
        QTest::newRow("empty") << QString() << 4LL;
        QTest::newRow("ends with a line break") << QStringLiteral("a\n") << 1LL;
        QTest::newRow("paragraph separator and frame marks")
            << (QString("a") + QChar(0x2029) + "b" + QChar(0xFDD0) + "c" + QChar(0xFDD1) + "d\r\ne") << 2LL;
        QString over = longText();
        QTest::newRow("just over the threshold") << over << ProgressiveLoad::defaultChunk;
    }
    void sameAsWhole() {
        QFETCH(QString, text);
        QFETCH(qsizetype, chunk);
        QPlainTextEdit whole;
        whole.setPlainText(text);
        QPlainTextEdit chunked;
        auto* load = new ProgressiveLoad(&chunked, text, &chunked, chunk, 2);
        QSignalSpy finished(load, &ProgressiveLoad::finished);
        QVERIFY(finished.wait(60'000));
        QCOMPARE(finished.size(), 1);
        QVERIFY(load->done());
        QCOMPARE(chunked.document()->blockCount(), whole.document()->blockCount());
        QVERIFY(chunked.document()->toRawText() == whole.document()->toRawText());
        QVERIFY(!chunked.document()->isUndoAvailable());
        QVERIFY(!chunked.document()->isModified());
        // What the window's document takes before the load, so that it matches the view from the start.
        QString held = whole.document()->toRawText();
        held.replace(QChar::ParagraphSeparator, u'\n');
        QVERIFY(ProgressiveLoad::asViewHolds(text).value_or(text) == held);
    }

    // Each unit the view breaks a line at, alone in a run of others, on every offset against the
    // blocks the scan reads at once.
    void viewFormOfEachBreak_data() {
        QTest::addColumn<QString>("breaking");
        QTest::newRow("CR") << QStringLiteral("\r");
        QTest::newRow("CR LF") << QStringLiteral("\r\n");
        QTest::newRow("paragraph separator") << QString(QChar(0x2029));
        QTest::newRow("frame start") << QString(QChar(0xFDD0));
        QTest::newRow("frame end") << QString(QChar(0xFDD1));
    }
    void viewFormOfEachBreak() {
        QFETCH(QString, breaking);
        for (int at = 0; at < 40; ++at) {
            const QString before(at, QChar(0xFDD2)); // a neighbour of the frame marks, which is no break
            const QString after(39 - at, u'x');
            const std::optional<QString> held = ProgressiveLoad::asViewHolds(before + breaking + after);
            QVERIFY2(held, qPrintable(QString::number(at)));
            QCOMPARE(*held, before + u'\n' + after);
        }
        QVERIFY(!ProgressiveLoad::asViewHolds(QString(40, QChar(0x2028)) + QString(40, QChar(0xFDD2))));
    }

    void windowWhileLoadingAndAfter() {
        LongFile file;
        const QString& text = file.text;
        EditorWindow& window = *file.window;
        QVERIFY(window.loading());
        QVERIFY(window.codeView()->isReadOnly());
        QVERIFY(window.codeView()->document()->characterCount() < text.size());
        QVERIFY(window.status()->text().startsWith(QStringLiteral("Loading… ")));
        QVERIFY(window.status()->text().endsWith(QStringLiteral(" %")));
        QVERIFY(window.page()->findChild<QProgressBar*>());
        QVERIFY(!window.dirty());

        // Keys typed meanwhile change nothing, Return and Tab included.
        window.codeView()->setFocus();
        QTest::keyClick(window.codeView(), Qt::Key_A);
        QTest::keyClick(window.codeView(), Qt::Key_Return);
        QTest::keyClick(window.codeView(), Qt::Key_Tab);

        QVERIFY(waitLoaded(window));
        QVERIFY(!window.codeView()->isReadOnly());
        QCOMPARE(window.codeView()->document()->availableUndoSteps(), 0);
        QVERIFY(!window.dirty());
        QVERIFY(!window.page()->isWindowModified());
        QVERIFY(window.codeView()->text() == text);
        QVERIFY(window.text() == text);
        QCOMPARE(window.document().lineIndex().lineCount(), window.codeView()->blockCount());
        QVERIFY(!window.status()->text().startsWith(QStringLiteral("Loading")));
        QVERIFY(!window.page()->findChild<QProgressBar*>());

        // Now it is an ordinary document: an edit is one undo step and makes it dirty.
        QTest::keyClick(window.codeView(), Qt::Key_B);
        QVERIFY(window.dirty());
        QCOMPARE(window.codeView()->document()->availableUndoSteps(), 1);
        window.codeView()->undo();
        QVERIFY(!window.dirty());
    }

    // No command finishes the load with the window frozen: each returns while the load goes on
    // from the event loop, and once it is in, the outcome is the one the command has on a file
    // loaded whole. A second window, loaded first, takes the same commands for reference.
    void commandsDuringLoad_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("saves");
        QTest::newRow("find a match not yet in") << QStringList{"find value_20000 "} << false;
        // The second search starts from the first one's match, which waits for the text too.
        QTest::newRow("find twice") << QStringList{"find value_2000", "find value_2000"} << false;
        QTest::newRow("go to line, then select it") << QStringList{"goToLine 20000", "selectLine"} << false;
        QTest::newRow("fold all") << QStringList{"foldAll"} << false;
        QTest::newRow("language") << QStringList{"plainLanguage"} << false;
        QTest::newRow("replace all") << QStringList{"replaceAll compute"} << false;
        // Save comes after the replacement it follows, and writes it.
        QTest::newRow("replace all, then save") << QStringList{"replaceAll compute", "save"} << true;
        QTest::newRow("save") << QStringList{"save"} << true;
        QTest::newRow("find after replacing") << QStringList{"replaceAll compute", "find measure(20000"} << false;
        QTest::newRow("reload from disk") << QStringList{"reload"} << false;
    }

    void commandsDuringLoad() {
        QFETCH(QStringList, commands);
        QFETCH(bool, saves);
        DocumentFixture fixture;
        const QString text = longText();
        DocumentFixture::write(fixture.path("loaded.c"), text.toUtf8());
        DocumentFixture::write(fixture.path("loading.c"), text.toUtf8());
        EditorWindow& loaded = *fixture.open(fixture.path("loaded.c"));
        loaded.page()->show();
        QVERIFY(waitLoaded(loaded));
        EditorWindow& loading = *fixture.open(fixture.path("loading.c"));
        loading.page()->show();
        QVERIFY(loading.loading());

        const auto run = [&fixture](EditorWindow& window, const QString& command) {
            const QString name = command.section(u' ', 0, 0);
            const QString argument = command.section(u' ', 1);
            if (name == QLatin1String("find")) {
                window.showSearch();
                window.findBar()->query()->setText(argument);
                window.findNext();
            } else if (name == QLatin1String("goToLine")) {
                fixture.dialogs->answerTextInput(argument);
                window.goToLine();
            } else if (name == QLatin1String("selectLine")) {
                window.selectLine();
            } else if (name == QLatin1String("foldAll")) {
                window.fold(true);
            } else if (name == QLatin1String("plainLanguage")) {
                window.setLanguage(Language::plain());
            } else if (name == QLatin1String("replaceAll")) {
                window.showSearch();
                window.findBar()->query()->setText(argument);
                window.findBar()->replacement()->setText(QStringLiteral("measure"));
                window.replaceAll();
            } else if (name == QLatin1String("save")) {
                window.save(false);
            } else if (name == QLatin1String("reload")) {
                DocumentFixture::write(*window.path(), (window.text() + QStringLiteral("int added;\n")).toUtf8());
                emit window.reloadBar()->reloadClicked();
            }
        };
        for (const QString& command : commands) {
            run(loaded, command);
            run(loading, command);
            QVERIFY2(loading.loading(), qPrintable(command));
        }
        QVERIFY(loading.codeView()->isReadOnly());
        QVERIFY(waitLoaded(loading));
        QTRY_VERIFY_WITH_TIMEOUT(!loading.recolorPending() && !loaded.recolorPending(), 60'000);

        QVERIFY(loading.text() == loaded.text());
        if (commands.contains(QStringLiteral("reload")))
            QVERIFY(loading.text().endsWith(QStringLiteral("int added;\n")));
        QVERIFY(loading.codeView()->text() == loading.text());
        const QTextCursor mine = loading.codeView()->textCursor();
        const QTextCursor theirs = loaded.codeView()->textCursor();
        QCOMPARE(mine.selectionStart(), theirs.selectionStart());
        QCOMPARE(mine.selectionEnd(), theirs.selectionEnd());
        QCOMPARE(loading.isFolded(), loaded.isFolded());
        QCOMPARE(loading.foldedPreview()->regions().size(), loaded.foldedPreview()->regions().size());
        QCOMPARE(loading.language().id, loaded.language().id);
        QCOMPARE(loading.document().spans().has_value(), loaded.document().spans().has_value());
        QCOMPARE(loading.dirty(), loaded.dirty());
        QCOMPARE(loading.status()->text(), loaded.status()->text());
        // The load itself is no undo step; what the commands did is, and the view takes edits.
        QCOMPARE(loading.codeView()->document()->availableUndoSteps(),
                 loaded.codeView()->document()->availableUndoSteps());
        QVERIFY(!loading.codeView()->isReadOnly());
        if (saves)
            QVERIFY(DocumentFixture::read(fixture.path("loading.c")) == loading.text().toUtf8());
    }

    // An answer given during the load is still said once the load is in, as on a file loaded
    // whole: the end of the load does not wipe it.
    void answerDuringLoadOutlastsIt() {
        LongFile file;
        EditorWindow& window = *file.window;
        findWhatIsNotThere(window);
        QVERIFY(window.loading());
        QVERIFY(waitLoaded(window));
        QCOMPARE(window.status()->text(), QStringLiteral("No match found"));
    }

    // What a command answers during the load stays beside the progress, not under it.
    void answersDuringLoadShow() {
        LongFile file;
        EditorWindow& window = *file.window;
        findWhatIsNotThere(window);
        QVERIFY(window.loading());
        QVERIFY(window.status()->text().startsWith(QStringLiteral("Loading… ")));
        QVERIFY(window.status()->text().endsWith(QStringLiteral(" — No match found")));
        // The next progress step keeps it; a match found takes it back.
        const QString before = window.status()->text();
        QTRY_VERIFY(window.status()->text() != before || !window.loading());
        if (window.loading())
            QVERIFY(window.status()->text().endsWith(QStringLiteral(" — No match found")));
        window.findBar()->query()->setText(QStringLiteral("value_1 "));
        window.findNext();
        if (window.loading())
            QVERIFY(!window.status()->text().contains(QStringLiteral("No match")));
        QVERIFY(waitLoaded(window));
        QCOMPARE(window.codeView()->textCursor().selectedText(), QStringLiteral("value_1 "));
    }

    // Select All during the load selects the file, not the part that is in: the selection grows
    // with the text, and Copy takes the whole of it at once.
    void selectAllAndCopyDuringLoad() {
        LongFile file;
        const QString& text = file.text;
        EditorWindow& window = *file.window;
        QVERIFY(window.loading());
        window.codeView()->selectAll();
        window.codeView()->copy();
        QVERIFY(window.loading());
        QVERIFY(QGuiApplication::clipboard()->text() == text);
        QVERIFY(waitLoaded(window));
        QCOMPARE(window.codeView()->textCursor().selectionStart(), 0);
        QCOMPARE(window.codeView()->textCursor().selectionEnd(), text.size());
        // A selection inside what is in copies just that.
        window.codeView()->select({4, 5});
        window.codeView()->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("value"));
    }

    // Appearance and wrap apply to a loading text without putting the rest in at once.
    void preferencesDuringLoad() {
        LongFile file;
        const QString& text = file.text;
        EditorWindow& window = *file.window;
        QVERIFY(window.loading());
        Preferences::shared().setValue(QStringLiteral("wordWrap"), true);
        window.applyPreferences();
        window.loadFontPreference();
        QVERIFY(window.loading());
        QCOMPARE(window.codeView()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(waitLoaded(window));
        QVERIFY(window.codeView()->text() == text);
        QVERIFY(!window.dirty());
    }

    // Colouring starts with the window, not after the load, and its spans reach the blocks that
    // came in after them.
    void colouringDuringLoad() {
        LongFile file;
        EditorWindow& window = *file.window;
        QVERIFY(window.loading());
        QVERIFY(window.recolorPending());
        QVERIFY(waitLoaded(window));
        QTRY_VERIFY_WITH_TIMEOUT(!window.recolorPending(), 60'000);
        QVERIFY(window.document().spans());
        window.applyColorsEverywhere();
        const QTextDocument* view = window.codeView()->document();
        QVERIFY(!view->firstBlock().layout()->formats().isEmpty());
        QVERIFY(!view->lastBlock().previous().layout()->formats().isEmpty());
    }
};

class TestOpeningLongFiles : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(folder.isValid());
        qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8());
        dialogs = AppFixture::installDoubles();
        app = AppFixture::startApp();
    }
    void cleanup() { AppFixture::tearDown(app); }

    void closingMidLoadLeavesNothing() {
        const QString path = folder.filePath("long.c");
        QVERIFY(write(path, longText().toUtf8()));
        app->open(path);
        QTRY_COMPARE(app->documents().size(), 1);
        EditorWindow* document = app->documents().first();
        QVERIFY(document->loading());
        QPointer<ProgressiveLoad> load = document->findChild<ProgressiveLoad*>();
        QPointer<EditorWindow> window = document;
        QPointer<QWidget> page = document->page();
        QVERIFY(load);
        // A replacement waiting for the load goes with the window, unasked: nothing was changed.
        document->showSearch();
        document->findBar()->query()->setText(QStringLiteral("value"));
        document->findBar()->replacement()->setText(QStringLiteral("v"));
        document->replaceAll();
        QVERIFY(!document->dirty());
        QVERIFY(WindowFrame::of(page)->close());
        QTRY_VERIFY(!window);
        QVERIFY(!load);
        QVERIFY(!page);
        QVERIFY(app->documents().isEmpty());
        QVERIFY(dialogs->alerts.isEmpty());
        // Nothing left to fire.
        QTest::qWait(50);
        QVERIFY(app->documents().isEmpty());
    }

    void undecodableFileShowsNothing() {
        const QString path = folder.filePath("broken.c");
        // Valid until the very end, where one byte is not UTF-8.
        QVERIFY(write(path, longText().toUtf8() + "\xff\n"));
        app->open(path);
        // Read and decoded away from the UI thread: nothing shows meanwhile.
        QVERIFY(app->opening());
        QVERIFY(WindowFrame::all().isEmpty());
        QTRY_VERIFY(!app->opening());
        QCOMPARE(dialogs->alertMessages(), QStringList{"Couldn't open broken.c"});
        QCOMPARE(dialogs->alerts[0].informative, TextFile::unsupported().description);
        QVERIFY(app->documents().isEmpty());
        QVERIFY(WindowFrame::all().isEmpty());
    }

    // Files come in the order asked, however long each takes to read; the blank document of a
    // launch waits for the outcome of a file still being read.
    void orderKeptAcrossLongFiles() {
        const QString first = folder.filePath("long.c");
        const QString second = folder.filePath("short.c");
        QVERIFY(write(first, longText().toUtf8()));
        QVERIFY(write(second, "int x;\n"));
        app->applicationDidFinishLaunching({first, second, first});
        QVERIFY(app->documents().isEmpty());
        QVERIFY(app->opening());
        QTRY_VERIFY(!app->opening());
        QCOMPARE(app->documents().size(), 2);
        QCOMPARE(app->documents()[0]->path(), FilePath::normalized(first));
        QCOMPARE(app->documents()[1]->path(), FilePath::normalized(second));
        // The digest of the long file, taken while it was decoded, is that of its bytes.
        QCOMPARE(app->documents()[0]->document().savedDigest(), std::optional(FileDigest(longText().toUtf8())));
        QVERIFY(!app->documents()[0]->document().changedOnDisk(FilePath::normalized(first)));
        // The first file was read while the menus were built; its window has them all the same.
        QVERIFY(!WindowFrame::of(app->documents()[0]->page())->menuBar()->actions().isEmpty());
        QVERIFY(!app->initialBlank());
        QVERIFY(dialogs->alerts.isEmpty());
    }

    void launchWithAnUndecodableLongFileGetsTheBlankDocument() {
        const QString path = folder.filePath("broken.c");
        QVERIFY(write(path, longText().toUtf8() + QByteArray(1, '\0')));
        app->applicationDidFinishLaunching({path});
        QVERIFY(app->documents().isEmpty());
        QTRY_COMPARE(app->documents().size(), 1);
        QVERIFY(app->initialBlank());
        QCOMPARE(dialogs->alertMessages(), QStringList{"Couldn't open broken.c"});
    }

private:
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir folder;
    ScriptedDialogs* dialogs = nullptr;
    AppDelegate* app = nullptr;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int status = 0;
    {
        TestProgressiveLoad test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestOpeningLongFiles test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_ProgressiveLoad.moc"
