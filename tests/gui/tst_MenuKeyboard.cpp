#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "app/Mnemonics.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "platform/RecentDocuments.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {
// Opens the menu and its submenus as far as their contents go, so that items made or renamed as
// a menu opens are there.
void open(QMenu* menu) {
    emit menu->aboutToShow();
    for (QAction* item : menu->actions())
        if (item->menu())
            open(item->menu());
}

// "Menu > Submenu: letter shared by A, B" for every clash, and "…: no mnemonic on A" when asked.
void findClashes(QMenu* menu, const QString& path, bool everyItem, QStringList& faults) {
    QHash<QChar, QString> owners;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || item->text().isEmpty())
            continue;
        const QString title = Mnemonics::plain(item->text());
        const QChar key = Mnemonics::key(item->text());
        if (key.isNull() && everyItem)
            faults.append(path + ": no mnemonic on " + title);
        else if (!key.isNull() && owners.contains(key))
            faults.append(path + ": " + key + " shared by " + owners[key] + ", " + title);
        else if (!key.isNull())
            owners.insert(key, title);
        if (item->menu())
            findClashes(item->menu(), path + " > " + title, everyItem, faults);
    }
}
} // namespace

// The menus are reachable from the keyboard as on any Linux desktop: Alt with a title's letter,
// F10 for the first menu, and each item's letter inside an open menu.
class TestMenuKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        root = QFileInfo(temp.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        for (const char* name : {"one.txt", "R&D notes.txt"}) {
            QFile file(root + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("text\n");
        }
    }

    void init() {
        AppFixture::installDoubles();
        RecentDocuments().clear();
        app = AppFixture::startApp();
        app->applicationDidFinishLaunching({root + "/one.txt", root + "/R&D notes.txt"});
        app->newWindow();
    }

    void cleanup() {
        AppFixture::tearDown(app);
    }

    void titlesKeepTheirWords() {
        QStringList marked;
        QStringList plain;
        for (QAction* item : WindowFrame::active()->menuBar()->actions()) {
            marked.append(item->text());
            plain.append(Mnemonics::plain(item->text()));
        }
        QCOMPARE(plain, (QStringList{"Kelpad", "File", "Edit", "Search", "View", "Syntax", "Window"}));
        QCOMPARE(marked, (QStringList{"&Kelpad", "&File", "&Edit", "&Search", "&View", "S&yntax", "&Window"}));
    }

    // Every item of the fixed menus has a letter; no letter opens two items of one menu, also in
    // menus filled as they open (recent files, the window list, the Syntax menu).
    void noTwoItemsOfOneMenuShareAMnemonic() {
        QStringList faults;
        for (QMenu* menu : app->mainMenu()->menus()) {
            open(menu);
            const QString title = Mnemonics::plain(menu->title());
            findClashes(menu, title, title != "Syntax", faults);
        }
        QCOMPARE(faults, QStringList());
        // A file name's "&" is shown, not taken as a mark.
        QMenu* recent = app->mainMenu()->openRecentMenu();
        QStringList recentTitles;
        for (QAction* item : recent->actions())
            recentTitles.append(Mnemonics::plain(item->text()));
        QVERIFY2(recentTitles.contains("R&D notes.txt"), qPrintable(recentTitles.join(" | ")));
    }

    void keysOpenMenus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "File";
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << int(Qt::AltModifier) << "Syntax";
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "Kelpad";
    }
    void keysOpenMenus() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, menu);
        EditorWindow* document = app->current();
        WindowFrame* frame = WindowFrame::of(document->page());
        frame->bringToFront();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        document->codeView()->setFocus();
        const QString before = document->text();

        QTest::keyClick(document->codeView(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(QApplication::activePopupWidget(), app->mainMenu()->menu(menu));
        QCOMPARE(document->text(), before);
        QApplication::activePopupWidget()->close();
    }

    // Inside an open menu an item's letter chooses it.
    void letterChoosesAnItem() {
        WindowFrame* frame = WindowFrame::of(app->current()->page());
        frame->bringToFront();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        const qsizetype before = app->documents().size();
        QTest::keyClick(app->current()->codeView(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), app->mainMenu()->menu("File"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_T); // New &Tab
        QTRY_COMPARE(app->documents().size(), before + 1);
        QCOMPARE(WindowFrame::of(app->current()->page()), frame);
    }

    void assign_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("initials, then further letters")
            << QStringList{"Save", "Save As\u2026", "Select", "Sa"} << QStringList{"&Save", "Save &As\u2026", "S&elect", "Sa"};
        QTest::newRow("habits") << QStringList{"Copy", "Cut", "Paste"} << QStringList{"&Copy", "Cu&t", "&Paste"};
        QTest::newRow("a literal ampersand") << QStringList{"&", "a&b"} << QStringList{"&&", "&a&&b"};
        QTest::newRow("a digit when the letters are taken") << QStringList{"ab", "ba", "ab2"} << QStringList{"&ab", "&ba", "ab&2"};
    }
    void assign() {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, marked);
        QCOMPARE(Mnemonics::assign(titles), marked);
        for (qsizetype i = 0; i < titles.size(); ++i)
            QCOMPARE(Mnemonics::plain(marked[i]), titles[i]);
    }

private:
    QTemporaryDir temp;
    QString root;
    AppDelegate* app = nullptr;
};

QTEST_MAIN(TestMenuKeyboard)
#include "tst_MenuKeyboard.moc"
