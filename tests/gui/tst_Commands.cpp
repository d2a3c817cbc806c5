/*
 * Runs every registered command in a fresh application, with and without an open document, and
 * compares what the menu shows, what the command record says and what actually happens. Each round
 * installs test doubles, starts the application, opens the menus, sends the command through the
 * event loop and tears everything down. Snapshots of questions, documents, windows and preference
 * writes show whether a disabled command had an effect. The program can also start itself again as
 * a child process to watch a faulty menu table stop it.
 */
#include "app/AppDelegate.h"
#include "app/CommandRegistry.h"
#include "app/MainMenu.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "platform/RecentDocuments.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QtTest>

namespace {
const char* misspeltMenuArgument = "--start-with-a-misspelt-menu";

// Counts every write, so a test can tell that a command changed no setting.
class CountingPreferences : public MemoryPreferences {
public:
    // The write is counted even if the value stays the same, so rewriting an unchanged setting is
    // noticed too.
    void setValue(const QString& key, const QVariant& value) override {
        ++writes;
        MemoryPreferences::setValue(key, value);
    }
    void remove(const QString& key) override {
        ++writes;
        MemoryPreferences::remove(key);
    }
    int writes = 0;
};

// Goes down into submenus and visits their items; the entry that opens a submenu is not visited
// itself.
void forEachItem(QMenu* menu, const std::function<void(QAction*)>& visit) {
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu())
            forEachItem(submenu, visit);
        else if (!item->isSeparator())
            visit(item);
    }
}

// Starts the application with a menu row naming a command that does not exist.
int startWithMisspeltMenu(int argc, char** argv) {
    QApplication application(argc, argv);
    AppDelegate app;
    QList<MenuRow> rows = MenuTable::rows();
    rows.append(MenuRow{QStringLiteral("File"), QStringLiteral("sav"), {}});
    MainMenu menu(app.commands(), {}, rows);
    return 0;
}
} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        qputenv("XDG_DATA_HOME", temp.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
        path = temp.filePath("main.c");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("int main(void) {\n    return 0;\n}\n");
    }

    // Every command once, from the item the menu shows for it: while the menu is open, each item
    // shows the enabling and check mark its record gives; a disabled command, sent anyway, does
    // nothing at all; an enabled one runs without a crash (every question it asks is cancelled).
    void everyCommandOnce_data() {
        QTest::addColumn<bool>("withDocument");
        QTest::newRow("with a document") << true;
        QTest::newRow("without a document") << false;
    }

    void everyCommandOnce() {
        QFETCH(bool, withDocument);
        QStringList ids;
        {
            // The probe lives only long enough to list the ids, so it is gone before the first
            // real application starts.
            AppDelegate probe;
            ids = probe.commands().ids();
        }
        // Guards the loop below: with an empty list it would run no command at all.
        QVERIFY(ids.size() > 50);
        QStringList ranEnabled;
        for (const QString& id : std::as_const(ids)) {
            // Each command gets its own application, because an earlier one may have closed the
            // document or changed a setting.
            start(withDocument);
            // A failed QVERIFY inside a helper returns from that helper only, so the test has to
            // look for the failure itself.
            if (QTest::currentTestFailed())
                return;
            const CommandRegistry& commands = app->commands();
            const Command& command = commands.command(id);
            // Stays an invalid QVariant for a command whose item carries no data or is not found
            // in a menu.
            QVariant argument;
            bool shown = false;
            for (QMenu* menu : menusToOpen()) {
                menu->popup(QPoint(0, 0));
                forEachItem(menu, [&](QAction* item) {
                    // Items that no command stands behind have nothing to be compared with.
                    const Command* sent = commands.commandOf(item);
                    if (!sent)
                        return;
                    QVERIFY2(item->isEnabled() == sent->isEnabled(item->data()), qPrintable(sent->id));
                    QVERIFY2(item->isCheckable() == bool(sent->checked), qPrintable(sent->id));
                    if (sent->checked)
                        QVERIFY2(item->isChecked() == sent->checked(item->data()), qPrintable(sent->id));
                    // The first item found for the command supplies the argument; further items
                    // with the same id are still checked but do not replace it.
                    if (sent->id == id && !shown) {
                        shown = true;
                        argument = item->data();
                    }
                });
                menu->hide();
            }
            // The checks above return from the lambda only, so a failure there is caught here and
            // the application is still torn down.
            if (QTest::currentTestFailed())
                return finish();
            // Only the Window menu's entry for a window needs a window to be listed.
            QVERIFY2(shown || id == QLatin1String("showWindow"), qPrintable(id + " is in no menu"));

            // Read before the command runs, since running it may change the very state that
            // enables it.
            const bool enabled = command.isEnabled(argument);
            const Snapshot before = snapshot();
            bool ran = false;
            // The command runs from inside the event loop, as it would from a menu, and the loop
            // ends right after it. The captured locals outlive the call because exec() does not
            // return before then.
            QTimer::singleShot(0, [&] {
                ran = commands.perform(id, argument);
                QCoreApplication::exit(0);
            });
            QCoreApplication::exec();
            // The result of perform() must agree with the enabling, so a disabled command has to
            // report that it did not run.
            QVERIFY2(ran == enabled, qPrintable(id));
            if (!enabled)
                QVERIFY2(snapshot() == before, qPrintable(id + " changed something while disabled"));
            else
                ranEnabled.append(id);
            finish();
        }
        // The commands of a document are disabled without one, those of the application are not.
        QCOMPARE(ranEnabled.contains("save"), withDocument);
        QCOMPARE(ranEnabled.contains("foldAll"), withDocument);
        QVERIFY(ranEnabled.contains("newTab"));
        QVERIFY(ranEnabled.contains("toggleDark"));
    }

    // A menu naming a command that was never registered stops the program as it starts, saying
    // which menu and which id.
    void misspeltCommandStopsTheStart() {
        QProcess child;
        // Needs a separate process because the expected stop would take the test program down with
        // it. The same executable is started with the argument that main() looks for.
        child.start(QCoreApplication::applicationFilePath(), {misspeltMenuArgument});
        QVERIFY(child.waitForFinished(20000));
        // CrashExit means the child ended abnormally, which rules out the plain return 0 of the
        // helper.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(errors.contains("the File menu names the unknown command \"sav\""), qPrintable(errors));
    }

    void unknownIdsAreListed() {
        AppDelegate app;
        // Only "undoo" is a problem: "save" exists, and the two rows with an empty id, one of them
        // bearing a title, name no command.
        const QList<MenuRow> rows{{"File", "save", {}}, {"Edit", "undoo", {}}, {"Edit", {}, {}}, {"File", {}, "Open Recent"}};
        QCOMPARE(MainMenu::problems(rows, app.commands()),
                 QStringList{"the Edit menu names the unknown command \"undoo\""});
        // The application's real table must give an empty list.
        QCOMPARE(MainMenu::problems(MenuTable::rows(), app.commands()), QStringList());
    }

private:
    struct Snapshot {
        qsizetype questions = 0;
        qsizetype documents = 0;
        qsizetype frames = 0;
        int writes = 0;
        QWidget* page = nullptr;
        // Defaulted, so a field added to the snapshot takes part in the comparison without further
        // work.
        bool operator==(const Snapshot&) const = default;
    };

    Snapshot snapshot() const {
        // Adds up every kind of dialog recorded, so a question of any of these kinds changes the
        // sum.
        const qsizetype questions = dialogs->alerts.size() + dialogs->savePanels.size() + dialogs->openPanels.size() +
                                    dialogs->aboutPanels.size() + dialogs->textInputs.size() + dialogs->choices.size() +
                                    dialogs->fontPanels.size() + dialogs->colorPanels.size();
        WindowFrame* frame = WindowFrame::active();
        // The page in front is compared by address, which reveals a changed tab even when all the
        // counts stay equal.
        return {questions, app->documents().size(), WindowFrame::all().size(), preferences->writes,
                frame ? frame->currentPage() : nullptr};
    }

    QList<QMenu*> menusToOpen() const {
        QList<QMenu*> menus = app->mainMenu()->menus();
        // Popping up a menu does not open the menus nested in it, so the recent documents are
        // opened as a menu of their own.
        menus.append(app->mainMenu()->openRecentMenu());
        return menus;
    }

    void start(bool withDocument) {
        auto counting = std::make_unique<CountingPreferences>();
        // The plain pointer is taken before ownership moves into the doubles; it is used
        // afterwards to read and reset the counter.
        preferences = counting.get();
        dialogs = AppFixture::installDoubles(std::move(counting));
        // Comes after the doubles are installed and before the application starts, and leaves
        // exactly one recent file for the menu to list.
        RecentDocuments().clear();
        QVERIFY(RecentDocuments().add(path));
        app = AppFixture::startApp();
        app->buildMenus();
        if (withDocument) {
            app->open(path);
            QVERIFY(app->current());
            // Snapshots ask for the active frame, so the window has to be active before the first
            // one is taken.
            QVERIFY(QTest::qWaitForWindowActive(WindowFrame::of(app->current()->page())));
        }
        // Starting up and opening a file may write settings; from here on the counter shows only
        // what follows.
        preferences->writes = 0;
    }

    // Called at the end of each round and not from a cleanup slot, because one test function
    // starts many applications.
    void finish() {
        AppFixture::tearDown(app);
    }

    QTemporaryDir temp;
    QString path;
    AppDelegate* app = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    CountingPreferences* preferences = nullptr;
};

// Written out in place of the usual test macro, because the child's argument must be handled
// before Qt Test reads the command line, where it is not a known option.
int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], misspeltMenuArgument) == 0)
        return startWithMisspeltMenu(argc, argv);
    QApplication application(argc, argv);
    TestCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Commands.moc"
