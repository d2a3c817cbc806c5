/*
 * Checks the menus as a user meets them: which items they hold, when those are enabled or checked,
 * and what happens when one is triggered or its keys are pressed. Each test, and each row of a
 * data-driven one, runs between init(), which installs the doubles, starts the app and builds the
 * menus, and cleanup(), which tears the app down. Tests look items up by visible title with the
 * mnemonic marks removed, act on them or send keys to a widget, then read the result from the
 * app's documents, its frames or the panels recorded by the scripted dialogs.
 */
#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "app/Mnemonics.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "main/FindBar.h"
#include "main/FoldedPreviewPanel.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "platform/RecentDocuments.h"
#include "platform/widgets/AboutPanel.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QtTest>

namespace {
// One line per item, as the menu shows it: "Title [command] Keys", "---" for a separator,
// "Title >" for a submenu.
QStringList describe(const QMenu* menu) {
    // Lines keep the order of the menu's actions, so a moved item changes the result as much as a
    // missing one. Enabled and checked state are left out; validation() covers those.
    QStringList lines;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            lines.append(QStringLiteral("---"));
        } else if (item->menu()) {
            // A submenu gives its title alone and is not descended into, so its contents need a
            // describe() of their own.
            lines.append(Mnemonics::plain(item->text()) + QStringLiteral(" >"));
        } else {
            // The object name holds the command, so an expected line pins down what the item runs
            // as well as how it reads.
            QString line = Mnemonics::plain(item->text()) + QStringLiteral(" [") + item->objectName() + QStringLiteral("]");
            if (!item->shortcut().isEmpty())
                line += QLatin1Char(' ') + item->shortcut().toString(QKeySequence::PortableText);
            lines.append(line);
        }
    }
    return lines;
}

// Returns the first match from the top, or null when no item has the title. Submenus are skipped,
// so "Open Recent" is not found in the File menu. Where two items share a title the upper one
// wins, which openRecent() relies on.
QAction* itemTitled(QMenu* menu, const QString& title) {
    for (QAction* item : menu->actions())
        if (!item->menu() && Mnemonics::plain(item->text()) == title)
            return item;
    return nullptr;
}

// The outer loop runs over the frame's pages, so the names come out in page order whatever the
// order of the documents list. A page owned by none of the documents adds nothing.
QStringList tabNames(WindowFrame* frame, const QList<EditorWindow*>& documents) {
    QStringList result;
    for (QWidget* page : frame->pages())
        for (EditorWindow* document : documents)
            if (document->page() == page)
                result.append(document->fileName());
    return result;
}

// Creates the file or replaces its content; the folder must exist already, as QFile does not make
// one. A failing QVERIFY marks the test as failed but returns only from this helper, so the caller
// runs on. The bytes are on disk once the file object goes out of scope.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// Qt Test calls a function with a _data twin once for each row. QFETCH finds a column by the name
// given to addColumn, so the names and types in both must agree.
class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        // The path with symbolic links resolved, which is empty for a folder that does not exist,
        // hence the check before it. openRecent() compares whole paths with root and cuts
        // root.size() + 1 characters off tool tips, so root must be spelled as the app reports it.
        root = QFileInfo(temp.path()).canonicalFilePath();
        // Where the XDG rules apply, this moves the user data folder into the temporary one. It
        // has to be set before the first init() starts an app.
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        QVERIFY(QDir(root).mkpath("one"));
        QVERIFY(QDir(root).mkpath("two"));
    }

    void init() {
        // The doubles go in before the app starts, so it has no chance to meet the real dialogs.
        dialogs = AppFixture::installDoubles();
        // The recent list is reached through a fresh object here, so its entries can outlast one
        // app. The openRecent() rows expect only the files they add themselves.
        RecentDocuments().clear();
        app = AppFixture::startApp();
        app->buildMenus();
    }

    // Qt Test runs this after a failed test too, so a test that returns early through QVERIFY
    // still has its app torn down.
    void cleanup() {
        AppFixture::tearDown(app);
    }

    // Each row is a whole menu in the format of describe(), so a change to a title, command, key
    // or position needs the same change here. The Syntax menu has no row;
    // everyFrameShowsTheMenuBar() checks how it begins.
    void menuBar_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("application") << "Kelpad"
                                     << QStringList{"About Kelpad [about]",
                                                    "---",
                                                    "Hide Kelpad [hide] Ctrl+H",
                                                    "Hide Others [hideOtherApplications] Ctrl+Alt+H",
                                                    "Show All [unhideAllApplications]",
                                                    "---",
                                                    "Quit Kelpad [terminate] Ctrl+Q"};
        // The dots in these titles are the single character U+2026, not three full stops. "Open
        // Recent >" stands for a submenu, whose items openRecent() checks.
        QTest::newRow("file") << "File"
                              << QStringList{"New [new] Ctrl+N",
                                             "New Tab [newTab] Ctrl+T",
                                             "New Window [newWindow] Ctrl+Shift+N",
                                             "Open\u2026 [openFiles] Ctrl+O",
                                             "Open Recent >",
                                             "---",
                                             "Save [save] Ctrl+S",
                                             "Save As\u2026 [saveAs] Ctrl+Shift+S",
                                             "---",
                                             "Close Tab [closeTab] Ctrl+W"};
        QTest::newRow("edit") << "Edit"
                              << QStringList{"Undo [undo] Ctrl+Z",
                                             "Redo [redo] Ctrl+Shift+Z",
                                             "---",
                                             "Cut [cut] Ctrl+X",
                                             "Copy [copy] Ctrl+C",
                                             "Paste [paste] Ctrl+V",
                                             "Select All [selectAll] Ctrl+A",
                                             "Select Line [selectLine] Ctrl+Shift+L",
                                             "---",
                                             "Complete Word [completeWord] Ctrl+Space"};
        QTest::newRow("search") << "Search"
                                << QStringList{"Find / Replace\u2026 [find] Ctrl+F",
                                               "Find Next [next] Ctrl+G",
                                               "Find Previous [previous] Ctrl+Shift+G",
                                               "---",
                                               "Go to Line\u2026 [goToLine] Ctrl+L",
                                               "Go to Symbol\u2026 [goToSymbol] Ctrl+Shift+O"};
        // A bracket at the very end of a line is the key itself: "Fold All Blocks [foldAll]
        // Ctrl+Alt+Shift+[" means the command foldAll on the key "[".
        QTest::newRow("view") << "View"
                              << QStringList{"Dark Editor [toggleDark]",
                                             "Word Wrap [toggleWrap]",
                                             "---",
                                             "Zoom In [zoomIn] Ctrl+=",
                                             "Zoom Out [zoomOut] Ctrl+-",
                                             "Actual Size [resetZoom] Ctrl+0",
                                             "---",
                                             "Choose Editor Font\u2026 [chooseFont] Ctrl+Shift+T",
                                             "Reset Editor Font [resetEditorFont]",
                                             "Enter Full Screen [toggleFullScreen] F11",
                                             "---",
                                             "Fold Current Block [foldCurrent] Ctrl+Alt+[",
                                             "Fold All Blocks [foldAll] Ctrl+Alt+Shift+[",
                                             "Unfold All [unfoldAll] Ctrl+Alt+]"};
        // This is the menu before it is opened. Opening it adds the windows below the last line
        // given here, as windowMenuListsTheWindows() checks.
        QTest::newRow("window") << "Window"
                                << QStringList{"Minimize [performMiniaturize] Ctrl+M",
                                               "Zoom [performZoom]",
                                               "---",
                                               "Show Next Tab [selectNextTab] Ctrl+Tab",
                                               "Show Previous Tab [selectPreviousTab] Ctrl+Shift+Tab",
                                               "Merge All Windows [mergeAllWindows]",
                                               "Move Tab to New Window [moveTabToNewWindow]",
                                               "---",
                                               "Bring All to Front [arrangeInFront]"};
    }

    void menuBar() {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        QMenu* built = app->mainMenu()->menu(menu);
        // describe() dereferences the menu, so a title that finds no menu has to stop the test
        // here.
        QVERIFY(built);
        QCOMPARE(describe(built), items);
    }

    // Every frame shows the one menu bar, also frames made after it was built.
    void everyFrameShowsTheMenuBar() {
        app->newTab();
        app->newWindow();
        QCOMPARE(WindowFrame::all().size(), 2);
        const QStringList titles{"Kelpad", "File", "Edit", "Search", "View", "Syntax", "Window"};
        for (WindowFrame* frame : WindowFrame::all()) {
            QStringList shown;
            for (QAction* item : frame->menuBar()->actions()) {
                QVERIFY(item->menu());
                // Pointers are compared, not titles: each frame must hold the very same QMenu
                // objects, so that a menu updated once is up to date in both frames.
                QCOMPARE(item->menu(), app->mainMenu()->menu(Mnemonics::plain(item->text())));
                shown.append(Mnemonics::plain(item->text()));
            }
            QCOMPARE(shown, titles);
        }
        // Only the first three lines are compared, which leaves whatever follows the separator
        // free to change.
        QCOMPARE(describe(app->mainMenu()->menu("Syntax")).mid(0, 3),
                 (QStringList{"Detect Automatically [detectLanguage]", "Plain text [chooseLanguage]", "---"}));
    }

    // The scene is "none" for no window, "plain" for one new document, and "dialog" for a document
    // with another panel active in front of it. The represented value tells apart items that share
    // a command, such as one chooseTheme item for each theme.
    void validation_data() {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QVariantMap>("preferences");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("represented");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("checked"); // -1: no check mark is managed

        const QVariantMap none;
        const QVariant nothing;
        const QVariant plain = QStringLiteral("Plain text");
        // These commands act on a document, so each gets two rows: disabled without a window and
        // enabled with a plain document.
        for (const char* action : {"save", "saveAs", "closeTab", "selectLine", "completeWord", "find", "next",
                                   "previous", "goToLine", "goToSymbol", "zoomIn", "zoomOut", "resetZoom",
                                   "chooseFont", "resetEditorFont", "foldCurrent", "foldAll", "unfoldAll",
                                   "detectLanguage"}) {
            QTest::addRow("no window: %s disabled", action) << "none" << none << action << nothing << false << -1;
            QTest::addRow("document: %s enabled", action) << "plain" << none << action << nothing << true << -1;
        }
        QTest::newRow("no window: syntax colour disabled")
            << "none" << none << "chooseSyntaxColor" << QVariant("keyword") << false << -1;
        // These need no document, so they stay enabled with nothing open.
        for (const char* action : {"new", "newTab", "newWindow", "openFiles", "openRecent", "clearRecent", "about",
                                   "importLanguage", "removeCustomLanguages", "resetSyntaxColors",
                                   "chooseActiveLineColor", "resetActiveLineColor"})
            QTest::addRow("no window: %s enabled", action) << "none" << none << action << nothing << true << -1;
        // A disabled item still has a managed check mark, so the expected value is 0 and not -1.
        QTest::newRow("no window: language disabled, unchecked")
            << "none" << none << "chooseLanguage" << plain << false << 0;
        QTest::newRow("no window: dark editor off") << "none" << none << "toggleDark" << nothing << true << 0;
        QTest::newRow("no window: word wrap off") << "none" << none << "toggleWrap" << nothing << true << 0;
        // With nothing stored the active row is on, unlike the dark editor and word wrap in the
        // rows above.
        QTest::newRow("no window: active row on") << "none" << none << "toggleActiveLine" << nothing << true << 1;
        QTest::newRow("no window: Classic checked") << "none" << none << "chooseTheme" << QVariant("Classic") << true << 1;
        QTest::newRow("no window: Nord unchecked") << "none" << none << "chooseTheme" << QVariant("Nord") << true << 0;

        QTest::newRow("stored wrap checks Word Wrap")
            << "none" << QVariantMap{{"wordWrap", true}} << "toggleWrap" << nothing << true << 1;
        QTest::newRow("stored dark checks Dark Editor")
            << "none" << QVariantMap{{"darkEditor", true}} << "toggleDark" << nothing << true << 1;
        // No darkEditor value is stored in this row; the chosen theme alone is enough to check the
        // item.
        QTest::newRow("dark preset checks Dark Editor")
            << "none" << QVariantMap{{"syntaxTheme", "Nord"}} << "toggleDark" << nothing << true << 1;
        QTest::newRow("active row off")
            << "none" << QVariantMap{{"activeLineEnabled", false}} << "toggleActiveLine" << nothing << true << 0;
        QTest::newRow("stored theme checked")
            << "none" << QVariantMap{{"syntaxTheme", "Nord"}} << "chooseTheme" << QVariant("Nord") << true << 1;
        QTest::newRow("theme name compared exactly")
            << "none" << QVariantMap{{"syntaxTheme", "Nord"}} << "chooseTheme" << QVariant("nord") << true << 0;
        QTest::newRow("unknown stored theme means Classic")
            << "none" << QVariantMap{{"syntaxTheme", "Nope"}} << "chooseTheme" << QVariant("Classic") << true << 1;

        QTest::newRow("plain document: Plain text checked") << "plain" << none << "chooseLanguage" << plain << true << 1;
        QTest::newRow("plain document: other language unchecked")
            << "plain" << none << "chooseLanguage" << QVariant("Python") << true << 0;
        QTest::newRow("plain document: language name compared exactly")
            << "plain" << none << "chooseLanguage" << QVariant("plain text") << true << 0;
        // With the panel active, the editor window is no longer the active one, yet the commands
        // must still find its document.
        QTest::newRow("dialog in front: save enabled") << "dialog" << none << "save" << nothing << true << -1;
        QTest::newRow("dialog in front: go to line enabled") << "dialog" << none << "goToLine" << nothing << true << -1;
        QTest::newRow("dialog in front: Plain text checked") << "dialog" << none << "chooseLanguage" << plain << true << 1;
    }

    void validation() {
        QFETCH(QString, scene);
        QFETCH(QVariantMap, preferences);
        QFETCH(QString, action);
        QFETCH(QVariant, represented);
        QFETCH(bool, enabled);
        QFETCH(int, checked);
        // Stored before the document and the item are made, so both start out with these values.
        for (auto it = preferences.cbegin(); it != preferences.cend(); ++it)
            Preferences::shared().setValue(it.key(), it.value());
        // Declared outside the block so that the panel is still in front when the item is updated.
        // It is destroyed when this function returns, before cleanup(). Were its parent frame
        // deleted first, the frame would delete the panel as its child and this pointer would
        // delete it again.
        std::unique_ptr<QDialog> panel;
        if (scene != QLatin1String("none")) {
            EditorWindow* document = app->create();
            QVERIFY(QTest::qWaitForWindowActive(WindowFrame::of(document->page())));
            if (scene == QLatin1String("dialog")) {
                showPanel(WindowFrame::of(document->page()), panel);
                // A failed check inside showPanel() returns only from showPanel(), so the test has
                // to ask and stop by itself.
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // An item made just for this row, apart from the built menus, can carry any represented
        // value, including names that no menu offers, such as "nord".
        QMenu scratch;
        QAction* item = app->commands().addItem(&scratch, action, represented, QStringLiteral("item"));
        QCOMPARE(app->commands().update(item), enabled);
        // 0 and -1 differ: 0 asks for a checkable item that is off, -1 for an item that cannot be
        // checked at all.
        if (checked < 0) {
            QVERIFY(!item->isCheckable());
        } else {
            QVERIFY(item->isCheckable());
            QCOMPARE(item->isChecked(), checked == 1);
        }
    }

    // Opening a menu shows the state of that moment; once it closes, its keys work again, so a
    // document opened meanwhile is not locked out of Ctrl+S.
    void openingAMenuValidatesIt() {
        QMenu* file = app->mainMenu()->menu("File");
        QMenu* kelpad = app->mainMenu()->menu("Kelpad");
        QAction* save = itemTitled(file, "Save");
        // popup() returns while the menu is open, unlike exec(), so the state it shows can be read
        // on the next line.
        file->popup(QPoint(0, 0));
        QVERIFY(!save->isEnabled());
        QVERIFY(itemTitled(file, "New")->isEnabled());
        file->hide();
        // Still no document is open, yet Save is enabled again. Qt does not fire the shortcut of a
        // disabled action, so one left disabled here would stay deaf to its keys until the menu is
        // next opened.
        QVERIFY(save->isEnabled());
        kelpad->popup(QPoint(0, 0));
        QVERIFY(!itemTitled(kelpad, "Hide Others")->isEnabled());
        kelpad->hide();
        // Hide Others stays disabled after closing, so an item is not switched on merely because
        // its menu closed.
        QVERIFY(!itemTitled(kelpad, "Hide Others")->isEnabled());

        EditorWindow* document = app->create();
        QVERIFY(QTest::qWaitForWindowActive(WindowFrame::of(document->page())));
        QTest::keyClick(document->codeView(), Qt::Key_S, Qt::ControlModifier);
        // A document without a path has to ask for one, so a single recorded save panel proves
        // that the key reached Save.
        QCOMPARE(dialogs->savePanels.size(), 1);
        file->popup(QPoint(0, 0));
        QVERIFY(save->isEnabled());
        file->hide();
    }

    void openRecent_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("empty") << QStringList() << false << QStringList{"No Recent Files", "---", "Clear Menu"}
                               << QStringList();
        // Files are given oldest first and expected newest first. Both titles read "notes.txt", so
        // only the tool tips tell which entry is which.
        QTest::newRow("same name in two folders, most recent first")
            << QStringList{"one/notes.txt", "two/notes.txt"} << false
            << QStringList{"notes.txt", "notes.txt", "---", "Clear Menu"}
            << QStringList{"two/notes.txt", "one/notes.txt"};
        QTest::newRow("after Clear Menu") << QStringList{"one/notes.txt"} << true
                                          << QStringList{"No Recent Files", "---", "Clear Menu"} << QStringList();
    }

    void openRecent() {
        QFETCH(QStringList, files);
        QFETCH(bool, clearFirst);
        QFETCH(QStringList, items);
        QFETCH(QStringList, tips);
        // Explicit times a second apart settle the order: one/notes.txt gets now + 1 s and
        // two/notes.txt now + 2 s. Reading the clock for each file could give two equal times.
        QDateTime when = QDateTime::currentDateTimeUtc();
        for (const QString& file : files) {
            write(root + "/" + file, "text\n");
            when = when.addSecs(1);
            QVERIFY(RecentDocuments().add(root + "/" + file, when));
        }
        QMenu* recent = app->mainMenu()->openRecentMenu();
        QVERIFY(recent);
        if (clearFirst) {
            // The menu is closed after clearing and opened again below, so the items compared are
            // those shown for the emptied list.
            recent->popup(QPoint(0, 0));
            itemTitled(recent, "Clear Menu")->trigger();
            recent->hide();
        }
        recent->popup(QPoint(0, 0));
        QStringList shown;
        QStringList shownTips;
        for (QAction* item : recent->actions()) {
            shown.append(item->isSeparator() ? QStringLiteral("---") : Mnemonics::plain(item->text()));
            // The tool tip is the full path. Cutting off root and the slash after it leaves
            // "two/notes.txt", which does not depend on where the temporary folder is.
            if (item->objectName() == QLatin1String("openRecent"))
                shownTips.append(item->toolTip().mid(root.size() + 1));
        }
        QCOMPARE(shown, items);
        QCOMPARE(shownTips, tips);
        // The left side is true only if the item exists and is enabled, so this passes both when
        // files are listed and when the disabled placeholder is shown.
        QCOMPARE(itemTitled(recent, "No Recent Files") && itemTitled(recent, "No Recent Files")->isEnabled(), false);
        QVERIFY(itemTitled(recent, "Clear Menu")->isEnabled());

        // Choosing an entry opens that very file, not the other one of the same name.
        if (!tips.isEmpty()) {
            // With two entries of this title, itemTitled() returns the upper one. That is
            // tips.first(), so the two-folder row must open two/notes.txt.
            itemTitled(recent, "notes.txt")->trigger();
            QCOMPARE(app->documents().size(), 1);
            QCOMPARE(app->documents().first()->path(), std::optional<QString>(root + "/" + tips.first()));
        }
        recent->hide();
    }

    void closeTabAsksToSave() {
        EditorWindow* document = app->create();
        QVERIFY(QTest::qWaitForWindowActive(WindowFrame::of(document->page())));
        QTest::keyClicks(document->codeView(), "changed");
        QAction* closeTab = itemTitled(app->mainMenu()->menu("File"), "Close Tab");

        // The answer is set first because the alert comes up and is answered inside trigger().
        // Cancel must leave the document open.
        dialogs->answerAlert("Cancel");
        closeTab->trigger();
        QCOMPARE(dialogs->alertMessages(), QStringList{"Save changes to Untitled?"});
        QCOMPARE(app->documents().size(), 1);

        dialogs->answerAlert("Don't Save");
        // The second round closes by key rather than by menu item, so both ways are shown to ask.
        // The alert count adds up over the test: one from each round makes 2.
        QTest::keyClick(document->codeView(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(dialogs->alerts.size(), 2);
        QVERIFY(app->documents().isEmpty());
    }

    // Keys reach the current document wherever the focus is: the editor, the find field, or a
    // panel in front of the editor window.
    void shortcutsReachTheCurrentDocument_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("editor, Ctrl+S") << "editor" << (Qt::CTRL | Qt::Key_S) << "save panel";
        QTest::newRow("find field, Ctrl+S") << "find field" << (Qt::CTRL | Qt::Key_S) << "save panel";
        QTest::newRow("panel in front, Ctrl+Shift+S") << "panel" << (Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "save panel";
        QTest::newRow("editor, Ctrl+F") << "editor" << (Qt::CTRL | Qt::Key_F) << "find field";
        QTest::newRow("find field, Ctrl+T") << "find field" << (Qt::CTRL | Qt::Key_T) << "new tab";
        // With Shift held, the Tab key reaches Qt as Key_Backtab, so the event is sent that way
        // although the menu shows Ctrl+Shift+Tab.
        QTest::newRow("find field, Ctrl+Shift+Tab") << "find field" << (Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)
                                                    << "other tab";
        QTest::newRow("editor, Ctrl+Space") << "editor" << (Qt::CTRL | Qt::Key_Space) << "completions";
    }

    void shortcutsReachTheCurrentDocument() {
        QFETCH(QString, focus);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, effect);
        EditorWindow* other = app->create();
        // The second document gives the tab keys somewhere to go: it becomes the current tab, with
        // the other one before it in the same frame.
        EditorWindow* document = app->create();
        WindowFrame* frame = WindowFrame::of(document->page());
        QCOMPARE(WindowFrame::of(other->page()), frame);
        QVERIFY(QTest::qWaitForWindowActive(frame));
        // The caret ends up behind "al", and the two longer words before it begin with those
        // letters, so completion has something to offer.
        QTest::keyClicks(document->codeView(), "alpha alphabet al");
        QCOMPARE(app->current(), document);

        QWidget* target = document->codeView();
        std::unique_ptr<QDialog> panel;
        if (focus == QLatin1String("find field")) {
            document->showSearch();
            target = document->findBar()->query();
        } else if (focus == QLatin1String("panel")) {
            showPanel(frame, panel);
            if (QTest::currentTestFailed())
                return;
            // The key goes to the panel itself, a window of its own, so the shortcut has to work
            // from outside the editor window.
            target = panel.get();
        }
        QTest::keyClick(target, key.key(), key.keyboardModifiers());

        if (effect == QLatin1String("save panel")) {
            QCOMPARE(dialogs->savePanels.size(), 1);
        } else if (effect == QLatin1String("find field")) {
            QVERIFY(document->findBar()->isVisible());
            QCOMPARE(QApplication::focusWidget(), document->findBar()->query());
        } else if (effect == QLatin1String("new tab")) {
            QCOMPARE(app->documents().size(), 3);
            // The two documents hold pages 0 and 1 and the second is current, so a tab added after
            // it has index 2.
            QCOMPARE(frame->pages().indexOf(app->documents().last()->page()), 2);
        } else if (effect == QLatin1String("other tab")) {
            QCOMPARE(frame->currentPage(), other->page());
        } else if (effect == QLatin1String("completions")) {
            // The popup need not be visible as soon as the key event returns, so this polls for
            // it.
            QTRY_VERIFY(document->codeView()->completer()->popup()->isVisible());
        }
    }

    // Ctrl+N and Ctrl+T add a tab after the current one, Ctrl+Shift+N a window; Ctrl+Tab moves
    // between tabs without typing a Tab into the editor.
    void tabKeys() {
        app->applicationDidFinishLaunching({});
        WindowFrame* frame = WindowFrame::of(app->current()->page());
        QVERIFY(QTest::qWaitForWindowActive(frame));
        // app->current() is asked again for each key, since each new tab becomes the current one
        // and must receive the next key.
        QTest::keyClick(app->current()->codeView(), Qt::Key_T, Qt::ControlModifier);
        QTest::keyClick(app->current()->codeView(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(tabNames(frame, app->documents()), (QStringList{"Untitled", "Untitled 2", "Untitled 3"}));
        // The third tab is the last, so Ctrl+Tab wraps round to the first, and the step back wraps
        // to the third again.
        QTest::keyClick(app->current()->codeView(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(app->current()->fileName(), QString("Untitled"));
        QTest::keyClick(app->current()->codeView(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(app->current()->fileName(), QString("Untitled 3"));
        // This is the editor that received Ctrl+Tab above, so a Tab typed into it would show here.
        QCOMPARE(app->current()->codeView()->toPlainText(), QString());

        QTest::keyClick(app->current()->codeView(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(WindowFrame::all().size(), 2);
        QCOMPARE(WindowFrame::of(app->current()->page())->count(), 1);
    }

    // Editing commands act on the focused field, not only on the editor.
    void editingCommandsActOnTheFocusedField() {
        EditorWindow* document = app->create();
        QVERIFY(QTest::qWaitForWindowActive(WindowFrame::of(document->page())));
        // Text in the editor as well makes a command that goes to the wrong place visible: the
        // last check wants it unchanged.
        QTest::keyClicks(document->codeView(), "text");
        document->showSearch();
        QTest::keyClicks(document->findBar()->query(), "needle");
        QMenu* edit = app->mainMenu()->menu("Edit");
        itemTitled(edit, "Select All")->trigger();
        QCOMPARE(document->findBar()->query()->selectedText(), QStringLiteral("needle"));
        itemTitled(edit, "Cut")->trigger();
        QCOMPARE(document->findBar()->query()->text(), QString());
        // Undo takes back the cut alone, so the whole word returns to the field.
        itemTitled(edit, "Undo")->trigger();
        QCOMPARE(document->findBar()->query()->text(), QStringLiteral("needle"));
        QCOMPARE(document->text(), QStringLiteral("text"));
    }

    void windowMenuListsTheWindows() {
        app->newWindow();
        // With false as the last argument the document gets a window of its own and not a second
        // tab. Show Next Tab being disabled below depends on that.
        EditorWindow* second = app->create(std::nullopt, TextFile(), std::nullopt, false);
        QVERIFY(QTest::qWaitForWindowActive(WindowFrame::of(second->page())));
        QMenu* window = app->mainMenu()->menu("Window");
        window->popup(QPoint(0, 0));
        QStringList listed;
        QStringList checked;
        const QList<QAction*> items = window->actions();
        // The number of items up to and including the last built-in one; everything behind it is
        // the window list and its separator.
        const qsizetype fixed = items.indexOf(itemTitled(window, "Bring All to Front")) + 1;
        for (QAction* item : items.mid(fixed)) {
            if (item->isSeparator())
                continue;
            listed.append(Mnemonics::plain(item->text()));
            if (item->isChecked())
                checked.append(Mnemonics::plain(item->text()));
        }
        // The window of the second document is the active one; it comes first and is the only one
        // checked.
        QCOMPARE(listed, (QStringList{"Untitled 2", "Untitled"}));
        QCOMPARE(checked, QStringList{"Untitled 2"});
        QVERIFY(itemTitled(window, "Merge All Windows")->isEnabled());
        QVERIFY(!itemTitled(window, "Show Next Tab")->isEnabled());
        window->hide();

        // Opening it again lists the windows afresh, not twice.
        window->popup(QPoint(0, 0));
        // The 3 are one separator and two windows. If opening the menu only appended, the count
        // would be higher the second time.
        QCOMPARE(window->actions().size(), fixed + 3);
        window->hide();
    }

    void about() {
        itemTitled(app->mainMenu()->menu("Kelpad"), "About Kelpad")->trigger();
        // The scripted dialogs record what the panel would show. The real AboutPanel is built from
        // that same record further down.
        QCOMPARE(dialogs->aboutPanels.size(), 1);
        const Dialogs::About about = dialogs->aboutPanels.first();
        QCOMPARE(about.name, QStringLiteral("Kelpad"));
        // Only checked for being there, so a new version number does not need a change here.
        QVERIFY(!about.version.isEmpty());
        QCOMPARE(about.credits, QStringLiteral("Developed by Ostbrook"));
        QCOMPARE(about.linkText, QStringLiteral("ostbrook.net"));
        QCOMPARE(about.linkUrl, QStringLiteral("https://ostbrook.net"));
        // Drawing it at 64 by 64 proves that the image loads, which making the QIcon alone does
        // not tell.
        QVERIFY(!QIcon(about.icon).pixmap(64, 64).isNull());

        AboutPanel* panel = AboutPanel::show(about, nullptr);
        // Showing it again must return the panel that is already open, not a second one.
        QCOMPARE(AboutPanel::show(about, nullptr), panel);
        QCOMPARE(panel->credits()->text(),
                 QStringLiteral("Developed by Ostbrook<br><a href=\"https://ostbrook.net\">ostbrook.net</a>"));
        QVERIFY(panel->credits()->alignment() & Qt::AlignHCenter);
        QVERIFY(panel->credits()->openExternalLinks());
        delete panel;
    }

private:
    // A non-modal panel of the editor window (as the font and colour panels are), made active.
    static void showPanel(WindowFrame* frame, std::unique_ptr<QDialog>& panel) {
        // The panel is handed out through a parameter because QVERIFY and QTRY_COMPARE leave with
        // a plain return, which needs a void function.
        panel = std::make_unique<QDialog>(frame);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        // Showing a window need not activate it, and the request is answered later by the window
        // system, so the next line polls until the panel is active.
        panel->windowHandle()->requestActivate();
        QTRY_COMPARE(QApplication::activeWindow(), panel.get());
    }

    // Shared by all the tests and removed with its contents when the test object is destroyed.
    QTemporaryDir temp;
    QString root;
    // Set by init() and torn down by cleanup(), so it is meant for use only inside a test.
    AppDelegate* app = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

// Makes the QApplication that the widgets need and runs the tests. The class with Q_OBJECT stands
// in a source file, so its generated moc code is included after it.
QTEST_MAIN(TestMainMenu)
#include "tst_MainMenu.moc"
