/*
 * Runs the application's Syntax menu and the commands behind it with scripted dialogs in place of
 * real ones. init starts a fresh application and builds its menus before a test, and cleanup takes
 * it down; tests then trigger menu items or call commands by name and check the document's
 * language, the stored custom languages and the menu's contents. An answer has to be given to the
 * dialogs before the command that asks for it. Commands act on the document in front, so the order
 * in which frontDocument creates documents decides which one an import switches.
 */
#include "app/AppDelegate.h"
#include "app/LanguageGroup.h"
#include "appearance/EditorTheme.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"
#include "syntax/CustomLanguage.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

// Lets a Language be stored in a test data column, which letterGroups needs.
Q_DECLARE_METATYPE(Language)

namespace {
// Looks only at the menu's own items, not deeper, and returns null when no submenu has the title.
// The title compared is that of the item; describe checks that the submenu itself agrees.
QMenu* submenu(QMenu* menu, const QString& title) {
    for (QAction* item : menu->actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}

// Items that open a submenu are passed over, so a submenu with the same title is not taken for a
// command.
QAction* itemTitled(QMenu* menu, const QString& title) {
    for (QAction* item : menu->actions())
        if (!item->menu() && item->text() == title)
            return item;
    return nullptr;
}

// "Title [action] data", "---" for a separator, "Title >" for a submenu (whose own title must match).
QStringList describe(const QMenu* menu) {
    QStringList lines;
    for (const QAction* item : menu->actions()) {
        // Separators are actions too and have to be sorted out first. For a command without data
        // the last part is empty, which is why expected strings such as "Detect Automatically
        // [detectLanguage] " end in a space.
        if (item->isSeparator())
            lines.append("---");
        else if (item->menu())
            lines.append(item->text() + (item->menu()->title() == item->text() ? " >" : " > (titled differently)"));
        else
            lines.append(item->text() + " [" + item->objectName() + "] " + item->data().toString());
    }
    return lines;
}

QStringList titles(const QMenu* menu) {
    QStringList result;
    for (const QAction* item : menu->actions())
        result.append(item->isSeparator() ? QStringLiteral("---") : item->text());
    return result;
}

QByteArray definition(const QString& name, const QStringList& keywords) {
    // Joining with quote, comma, quote completes the pair of quotes around %2, so zip and zop
    // become ["zip", "zop"]. Nothing is escaped: a name or keyword containing a quote would break
    // the JSON.
    return QStringLiteral(R"({"name": "%1", "extensions": ["toy"], "keywords": ["%2"]})")
        .arg(name, keywords.join("\", \""))
        .toUtf8();
}

// Only the name and the grammar vary, as the group rows differ in nothing else; the other fields
// are fixed or empty.
Language named(const QString& name, const QString& grammar = "prism") {
    return Language{"id", name, grammar, {}, {}, {}};
}
} // namespace

class TestLanguageCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(temp.isValid());
        // Set before the application starts, so that data it keeps under this directory goes to
        // the temporary one and not to the user's own.
        qputenv("XDG_DATA_HOME", temp.filePath("data").toUtf8());
        // The doubles have to be in place before startApp, so that the application meets the
        // scripted dialogs and test preferences from the start.
        dialogs = AppFixture::installDoubles();
        app = AppFixture::startApp();
        app->buildMenus();
    }

    void cleanup() {
        AppFixture::tearDown(app);
    }

    // An empty group means that no letter group may take the language. The other names are sorted
    // by their first character regardless of case, with digits under "Other".
    void letterGroups_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("group");
        QTest::newRow("lower case awk") << named("awk") << "A\u2013F";
        QTest::newRow("Bash") << named("Bash") << "A\u2013F";
        QTest::newRow("Go") << named("Go") << "G\u2013L";
        QTest::newRow("Zig") << named("Zig") << "S\u2013Z";
        QTest::newRow("digit") << named("1C") << "Other";
        QTest::newRow("accented letter") << named("\u00C9lan") << "";
        QTest::newRow("letter outside the basic plane") << named("\U0001D400lpha") << "";
        QTest::newRow("sharp s upper-cases to two letters") << named("\u00DFtyle") << "";
        QTest::newRow("punctuation") << named(".env") << "";
        QTest::newRow("empty name") << named("") << "";
        QTest::newRow("imported") << named("Toy", "custom") << "";
        QTest::newRow("plain text") << Language::plain() << "";
    }

    void letterGroups() {
        QFETCH(Language, language);
        QFETCH(QString, group);
        // Collects each group that accepts the language instead of stopping at the first, so two
        // groups claiming the same name fail as well.
        QStringList found;
        for (const LanguageGroup& candidate : LanguageGroup::all())
            if (candidate.contains(language))
                found.append(candidate.title);
        QCOMPARE(found, group.isEmpty() ? QStringList() : QStringList{group});
    }

    void syntaxMenuLayout() {
        QCOMPARE(describe(app->mainMenu()->menu("Syntax")),
                 (QStringList{"Detect Automatically [detectLanguage] ", "Plain text [chooseLanguage] Plain text", "---",
                              "A\u2013F >", "G\u2013L >", "M\u2013R >", "S\u2013Z >", "Other >", "Custom Languages >",
                              "---", "Color Theme >", "Customize Colors >"}));
        // With nothing imported the submenu consists of two commands and a separator. Imported
        // languages follow these three, which is why other tests skip them with mid(3).
        QCOMPARE(describe(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages")),
                 (QStringList{"Import JSON Definition\u2026 [importLanguage] ",
                              "Remove All Custom Languages\u2026 [removeCustomLanguages] ", "---"}));
        QCOMPARE(describe(submenu(app->mainMenu()->menu("Syntax"), "Customize Colors")),
                 (QStringList{"Comment\u2026 [chooseSyntaxColor] comment", "String\u2026 [chooseSyntaxColor] string",
                              "Keyword\u2026 [chooseSyntaxColor] keyword", "Number\u2026 [chooseSyntaxColor] number",
                              "Markup\u2026 [chooseSyntaxColor] markup", "Function\u2026 [chooseSyntaxColor] function",
                              "Type\u2026 [chooseSyntaxColor] type", "Operator\u2026 [chooseSyntaxColor] operator",
                              "Variable\u2026 [chooseSyntaxColor] variable", "Reset Custom Colors [resetSyntaxColors] ",
                              "---", "Highlight Active Row [toggleActiveLine] ",
                              "Active Row Color\u2026 [chooseActiveLineColor] ",
                              "Reset Active Row Color [resetActiveLineColor] "}));
        QStringList themes;
        // The expected list is built from the theme names themselves, so a new theme needs no
        // change here, but the menu has to keep their order.
        for (const QString& name : EditorTheme::names())
            themes.append(name + " [chooseTheme] " + name);
        QCOMPARE(describe(submenu(app->mainMenu()->menu("Syntax"), "Color Theme")), themes);

        // Languages of the built-in catalogue, each in the group of its first character.
        const QList<std::pair<QString, QString>> placed{
            {"AWK", "A\u2013F"}, {"jq", "G\u2013L"}, {"Python", "M\u2013R"}, {"Zig", "S\u2013Z"},
            {"1C:Enterprise (BSL)", "Other"}, {"6502 Assembly", "Other"}};
        for (const auto& [name, group] : placed) {
            QAction* item = itemTitled(submenu(app->mainMenu()->menu("Syntax"), group), name);
            // Checked before the item is used, and it names the language that is missing.
            QVERIFY2(item, qPrintable(name));
            QCOMPARE(item->objectName(), QString("chooseLanguage"));
            QCOMPARE(item->data(), QVariant(name));
        }
    }

    void chooseAndDetect() {
        EditorWindow* document = frontDocument();
        // The first line names python3, which is what detection has to recognise further down.
        document->codeView()->setPlainText("#!/usr/bin/env python3\nprint(1)\n");

        itemTitled(submenu(app->mainMenu()->menu("Syntax"), "G\u2013L"), "JSON")->trigger();
        QCOMPARE(document->language().id, QString("json"));
        // JSON was chosen first so that a wrong change can be seen: neither an unknown name nor
        // data that is not text may alter the language.
        app->commands().perform("chooseLanguage", "No Such Language");
        QCOMPARE(document->language().id, QString("json"));
        app->commands().perform("chooseLanguage", 1);
        QCOMPARE(document->language().id, QString("json"));

        // Detection replaces the language chosen by hand, here json, with the one found in the
        // text.
        itemTitled(app->mainMenu()->menu("Syntax"), "Detect Automatically")->trigger();
        QCOMPARE(document->language().id, QString("python"));
        itemTitled(app->mainMenu()->menu("Syntax"), "Plain text")->trigger();
        QCOMPARE(document->language(), Language::plain());
    }

    // The document in front switches to the imported language; without a window the definition is
    // only stored. The menu lists it under Custom Languages, never in a letter group.
    void importSwitchesTheFrontDocument_data() {
        QTest::addColumn<bool>("withWindow");
        QTest::newRow("document in front") << true;
        QTest::newRow("no window") << false;
    }

    void importSwitchesTheFrontDocument() {
        QFETCH(bool, withWindow);
        // Without a window there is no document to switch, yet the definition must still be stored
        // and listed.
        EditorWindow* document = withWindow ? frontDocument() : nullptr;
        const QString path = writeFile("toy.json", definition("Toy", {"zap"}));
        dialogs->answerOpenPanel({path});

        importItem()->trigger();

        // One panel for a single file, with no filter on names.
        QCOMPARE(dialogs->openPanels.size(), 1);
        QVERIFY(!dialogs->openPanels.first().multiple);
        QVERIFY(dialogs->openPanels.first().nameFilters.isEmpty());
        QVERIFY(dialogs->alerts.isEmpty());
        QCOMPARE(CustomLanguage::all().size(), 1);
        if (document)
            QCOMPARE(document->language().id, QString("custom:Toy"));
        // The menu already lists the language although buildMenus was not called again by the
        // test.
        QCOMPARE(titles(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages")).mid(3), QStringList{"Toy"});
        QVERIFY(!itemTitled(submenu(app->mainMenu()->menu("Syntax"), "S\u2013Z"), "Toy"));
    }

    void reimportUpdatesEveryDocumentInThatLanguage() {
        EditorWindow* first = frontDocument();
        dialogs->answerOpenPanel({writeFile("toy.json", definition("Toy", {"zap"}))});
        app->commands().perform("importLanguage");
        // The second document comes to the front and is set to Python, so the next import reaches
        // the two documents in different ways: this one because it is in front, the first because
        // it already uses Toy.
        EditorWindow* second = frontDocument();
        second->setLanguage(Language::python());
        dialogs->answerOpenPanel({writeFile("toy2.json", definition("Toy", {"zip", "zop"}))});
        app->commands().perform("importLanguage");

        QCOMPARE(first->language().keywords, (QStringList{"zip", "zop"}));
        QCOMPARE(second->language().keywords, (QStringList{"zip", "zop"}));
        // Importing a definition with a known name replaces the old one, so there is one entry and
        // not two.
        QCOMPARE(titles(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages")).mid(3), QStringList{"Toy"});
    }

    void importCancelledDoesNothing() {
        frontDocument();
        // No answer was scripted for the open panel, which stands for the user cancelling it; this
        // is not an error, so no alert appears.
        importItem()->trigger();
        QCOMPARE(dialogs->openPanels.size(), 1);
        QVERIFY(dialogs->alerts.isEmpty());
        QVERIFY(CustomLanguage::all().isEmpty());
    }

    // Every refusal is one alert with the reason, and nothing stored or switched.
    void importRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("informative");
        const QString invalid = CustomLanguage::invalid().description;
        // The JSON itself is well formed and only the empty name is wrong.
        QTest::newRow("breaks a rule") << definition("", {"zap"}) << invalid;
        QByteArray oversized = definition("Toy", {"zap"});
        // Spaces after the closing brace are allowed in JSON, so the length is the only thing
        // wrong with this definition.
        oversized.append(QByteArray(CustomLanguage::maxBytes, ' '));
        QTest::newRow("over-long") << oversized << invalid;
        // In this row and the next the second column is a marker that importRefused tests for, not
        // the text of the alert.
        QTest::newRow("not JSON") << QByteArray("name = Toy\n") << "not JSON";
        QTest::newRow("unreadable") << QByteArray() << "unreadable";
    }

    void importRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, informative);
        EditorWindow* document = frontDocument();
        // A language other than plain text, so that a switch to Toy or a reset to plain text would
        // both be noticed.
        document->setLanguage(Language::python());
        const QStringList before = titles(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages"));
        // For the unreadable row no file is written, so the panel returns a path that does not
        // exist.
        const QString path = informative == "unreadable" ? temp.filePath("missing.json") : writeFile("bad.json", bytes);
        dialogs->answerOpenPanel({path});

        app->commands().perform("importLanguage");

        QCOMPARE(dialogs->alertMessages(), QStringList{"Could not import language"});
        const QString shown = dialogs->alerts.first().informative;
        if (informative == "not JSON" || informative == "unreadable") {
            // The wording of these two reasons is left open. It must only be present and differ
            // from the message for a definition that breaks a rule.
            QVERIFY(!shown.isEmpty());
            QVERIFY(shown != CustomLanguage::invalid().description);
        } else {
            QCOMPARE(shown, informative);
        }
        // The key must be missing altogether, so not even an empty list may have been stored.
        QVERIFY(!Preferences::shared().value("customLanguages").isValid());
        QCOMPARE(document->language().id, QString("python"));
        QCOMPARE(titles(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages")), before);
    }

    void removeCustomLanguages_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << "Cancel";
        QTest::newRow("confirmed") << "Remove";
    }

    void removeCustomLanguages() {
        QFETCH(QString, answer);
        EditorWindow* other = frontDocument();
        other->setLanguage(Language::python());
        EditorWindow* toy = frontDocument();
        dialogs->answerOpenPanel({writeFile("toy.json", definition("Toy", {"zap"}))});
        app->commands().perform("importLanguage");
        // Given before the command is triggered, as the alert is answered from the script while
        // the command runs.
        dialogs->answerAlert(answer);

        itemTitled(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages"), "Remove All Custom Languages\u2026")->trigger();

        QCOMPARE(dialogs->alerts.size(), 1);
        QCOMPARE(dialogs->alerts.first().message, QString("Remove all custom languages?"));
        QCOMPARE(dialogs->alerts.first().buttons, (QStringList{"Remove", "Cancel"}));
        const bool removed = answer == "Remove";
        QCOMPARE(CustomLanguage::all().isEmpty(), removed);
        // A document in a removed language falls back to plain text. The Python document must stay
        // as it is in both rows, since its language was not removed.
        QCOMPARE(toy->language().id, removed ? Language::plain().id : QString("custom:Toy"));
        QCOMPARE(other->language().id, QString("python"));
        QCOMPARE(titles(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages")).mid(3),
                 removed ? QStringList() : QStringList{"Toy"});
    }

private:
    EditorWindow* frontDocument() {
        // Creates an empty document and waits until its window is active, because the commands go
        // to the document in front. If activation fails there is only a warning, and the checks of
        // the calling test would then show the consequence.
        EditorWindow* document = app->create(std::nullopt, TextFile(), std::nullopt, false);
        WindowFrame* frame = WindowFrame::of(document->page());
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame))
            qWarning("window did not become active");
        return document;
    }

    QAction* importItem() const {
        // Looked up at each call, not kept, so it is the item the menu holds at that moment.
        return itemTitled(submenu(app->mainMenu()->menu("Syntax"), "Custom Languages"), "Import JSON Definition\u2026");
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(temp.filePath(name));
        // An existing file is truncated, since the directory is shared by the tests of a run and
        // names such as toy.json are used again. A failed or short write only warns.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qWarning("could not write %s", qPrintable(name));
        return file.fileName();
    }

    // Belongs to the test object, so it lasts for the whole run while the application is replaced
    // around each row; files written by one test are still there for the next.
    QTemporaryDir temp;
    AppDelegate* app = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestLanguageCommands)
#include "tst_LanguageCommands.moc"
