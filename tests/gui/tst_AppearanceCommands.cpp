/*
 * Exercises the commands that change how the editor looks: theme, dark mode, wrapping, zoom, font
 * and colours. Tests trigger menu items by title or perform commands by name, then check the
 * shared preferences, the windows or both. Several keep one window behind and one in front, to
 * tell settings that reach every window from those of the current one. Fonts and colours take two
 * steps: a command opens the scripted panel, then the test sends a pick through it. The
 * application starts without a document, so tests that need a current one call frontDocument().
 */
#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "app/Mnemonics.h"
#include "appearance/EditorTheme.h"
#include "main/CodeView.h"
#include "main/EditorColors.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Searches depth first and returns the first match, or null. An entry with a submenu is only
// searched, so its own title is not a match, and titles are compared without their mnemonics.
QAction* findItem(QMenu* menu, const QString& title) {
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu()) {
            if (QAction* found = findItem(submenu, title))
                return found;
        } else if (Mnemonics::plain(item->text()) == title) {
            return item;
        }
    }
    return nullptr;
}

Preferences& prefs() { return Preferences::shared(); }

// The system's fixed-width family, used both as the expected default and as a font that is sure to
// exist for a pick.
QString fixedFamily() { return QFontDatabase::systemFont(QFontDatabase::FixedFont).family(); }
} // namespace

class TestAppearanceCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        qputenv("XDG_DATA_HOME", temp.filePath("data").toUtf8());
        dialogs = AppFixture::installDoubles();
        app = AppFixture::startApp();
        // Launching is skipped, so the menus that findItem() searches are built here.
        app->buildMenus();
    }

    void cleanup() {
        AppFixture::tearDown(app);
    }

    // Dark mode and the theme choice reach every open window, the one behind included.
    void darkModeAndTheme_data() {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QVariant>("darkEditor");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        // Nord is dark, so the item turns dark off. Nord has no light form to go to, and the theme
        // falls back to Classic.
        QTest::newRow("dark preset: Dark Editor goes light Classic")
            << QVariantMap{{"syntaxTheme", "Nord"}} << "Dark Editor" << QVariant(false) << "Classic" << false;
        // With nothing stored the theme is Classic and light, so only the flag changes. Studio
        // below likewise has both a light and a dark form and keeps its name.
        QTest::newRow("light Classic: Dark Editor only sets the flag")
            << QVariantMap{} << "Dark Editor" << QVariant(true) << "Classic" << true;
        QTest::newRow("dark Studio stays Studio")
            << QVariantMap{{"syntaxTheme", "Studio"}, {"darkEditor", true}} << "Dark Editor" << QVariant(false)
            << "Studio" << false;
        // The flag stays false while isDark() becomes true: for a preset like Nord, darkness comes
        // from the theme, not from the flag.
        QTest::newRow("choosing a preset keeps the flag")
            << QVariantMap{{"darkEditor", false}} << "Nord" << QVariant(false) << "Nord" << true;
    }

    void darkModeAndTheme() {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, item);
        QFETCH(QVariant, darkEditor);
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        // Stored before any window exists, so both windows start out in the row's initial state
        // and the item is the only change.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            prefs().setValue(it.key(), it.value());
        EditorWindow* behind = app->create(std::nullopt, TextFile(), std::nullopt, false);
        EditorWindow* front = frontDocument();

        findItem(app->mainMenu()->menu(item == "Dark Editor" ? "View" : "Syntax"), item)->trigger();

        QCOMPARE(prefs().value("darkEditor"), darkEditor);
        QCOMPARE(EditorTheme::selectedName(), theme);
        QCOMPARE(EditorTheme::isDark(), dark);
        // Taken from the selected theme, so the check holds for whatever colours the theme
        // defines. Both windows have to show it, not only the active one.
        const QColor background = EditorColors::of(EditorTheme::selected(), dark).background;
        for (EditorWindow* document : {behind, front})
            QCOMPARE(document->codeView()->palette().color(QPalette::Base), background);
    }

    // 7 is not a theme name. The command must neither store it nor make the window recolour.
    void chooseThemeIgnoresItemsWithoutName() {
        EditorWindow* document = frontDocument();
        QSignalSpy recolored(document, &EditorWindow::recolored);
        app->commands().perform("chooseTheme", 7);
        QVERIFY(!prefs().value("syntaxTheme").isValid());
        QCOMPARE(recolored.size(), 0);
    }

    void wordWrapFollowsInEveryWindow() {
        EditorWindow* behind = app->create(std::nullopt, TextFile(), std::nullopt, false);
        EditorWindow* front = frontDocument();
        app->commands().perform("toggleWrap");
        // The fallback is the opposite of the expected value, so a preference that was not written
        // at all fails too. Other checks in these tests use -1 or the opposite flag for the same
        // reason.
        QCOMPARE(prefs().flag("wordWrap").value_or(false), true);
        for (EditorWindow* document : {behind, front})
            QCOMPARE(document->codeView()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        app->commands().perform("toggleWrap");
        QCOMPARE(prefs().flag("wordWrap").value_or(true), false);
        for (EditorWindow* document : {behind, front})
            QCOMPARE(document->codeView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // Zoom works in steps of one point from the default 13: in, in, out gives 14. It belongs to
    // the window, so the one behind stays at 13.
    void zoomChangesOnlyTheCurrentWindow() {
        EditorWindow* behind = app->create(std::nullopt, TextFile(), std::nullopt, false);
        EditorWindow* front = frontDocument();
        app->commands().perform("zoomIn");
        app->commands().perform("zoomIn");
        app->commands().perform("zoomOut");
        QCOMPARE(front->fontSize(), 14.0);
        QCOMPARE(front->codeView()->font().pointSizeF(), 14.0);
        QCOMPARE(behind->fontSize(), 13.0);
        app->commands().perform("resetZoom");
        QCOMPARE(front->fontSize(), 13.0);
        // Zooming and resetting leave no stored size, which would otherwise reach the other
        // windows.
        QVERIFY(!prefs().value("editorFontSize").isValid());
    }

    // The panel opens on the current window's font; each pick is stored clamped, and every window,
    // a zoomed one included, shows the stored size.
    void fontPanelPick_data() {
        // Stored sizes are held between 9 and 48 points. 72 becomes 48, 6 becomes 9, and 20.5
        // keeps its fraction.
        QTest::addColumn<double>("picked");
        QTest::addColumn<double>("stored");
        QTest::newRow("72 points") << 72.0 << 48.0;
        QTest::newRow("6 points") << 6.0 << 9.0;
        QTest::newRow("within range") << 20.5 << 20.5;
    }

    void fontPanelPick() {
        QFETCH(double, picked);
        QFETCH(double, stored);
        EditorWindow* behind = app->create(std::nullopt, TextFile(), std::nullopt, false);
        EditorWindow* front = frontDocument();
        // Two steps up from 13, hence the 15 points the panel must open on. They also give the
        // front window a zoom that the pick has to override.
        app->commands().perform("zoomIn");
        app->commands().perform("zoomIn");
        app->commands().perform("chooseFont");
        QCOMPARE(dialogs->fontPanels.size(), 1);
        QCOMPARE(dialogs->fontPanels.first().pointSizeF(), 15.0);

        QFont font(fixedFamily());
        font.setPointSizeF(picked);
        QVERIFY(dialogs->pickFont(font));

        QCOMPARE(prefs().real("editorFontSize").value_or(-1.0), stored);
        QCOMPARE(prefs().text("editorFontName").value_or(QString()), fixedFamily());
        for (EditorWindow* document : {behind, front}) {
            QCOMPARE(document->fontSize(), stored);
            QCOMPARE(document->codeView()->font().pointSizeF(), stored);
        }
    }

    // With no document there is no current font to show, so the panel does not open.
    void fontPanelNeedsADocument() {
        app->commands().perform("chooseFont");
        QVERIFY(dialogs->fontPanels.isEmpty());
    }

    // Starts from a stored 20 points plus a zoom step. Resetting removes both keys and drops the
    // zoom too, so the window returns to 13 points and the system's fixed font.
    void resetFontReturnsToTheSystemFont() {
        prefs().setValue("editorFontName", fixedFamily());
        prefs().setValue("editorFontSize", 20.0);
        EditorWindow* document = frontDocument();
        app->commands().perform("zoomIn");
        app->commands().perform("resetEditorFont");
        QVERIFY(!prefs().value("editorFontName").isValid());
        QVERIFY(!prefs().value("editorFontSize").isValid());
        QCOMPARE(document->fontSize(), 13.0);
        QCOMPARE(document->codeView()->font().family(), fixedFamily());
    }

    // Colours are stored as 0xRRGGBB of the sRGB components, truncated toward zero.
    void pickedColorIsStored_data() {
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<qint64>("stored");
        // 0.5 times 255 is 127.5, which truncates to 0x7F; rounding would give 0x80.
        QTest::newRow("orange") << QColor::fromRgbF(1.0f, 0.5f, 0.0f) << qint64(0xFF7F00);
        QTest::newRow("white") << QColor::fromRgbF(1.0f, 1.0f, 1.0f) << qint64(0xFFFFFF);
        // Any hue with value zero is black. The row shows that a colour given in HSV is converted
        // to RGB before it is stored.
        QTest::newRow("hsv black") << QColor::fromHsvF(0.3f, 1.0f, 0.0f) << qint64(0);
        // Components are clamped one by one: 1.5 becomes 0xFF and -0.5 becomes 0.
        QTest::newRow("beyond sRGB clamps") << QColor::fromRgbF(1.5f, -0.5f, 0.0f) << qint64(0xFF0000);
    }

    void pickedColorIsStored() {
        QFETCH(QColor, picked);
        QFETCH(qint64, stored);
        EditorWindow* behind = app->create(std::nullopt, TextFile(), std::nullopt, false);
        EditorWindow* front = frontDocument();
        findItem(app->mainMenu()->menu("Syntax"), "Keyword\u2026")->trigger();
        // The panel opens once, on the colour the current window uses for keywords.
        QCOMPARE(dialogs->colorPanels, QList<QColor>{front->color(Token::keyword)});

        // The spies start after the panel has opened, so they count only the recolouring caused by
        // the pick.
        QSignalSpy behindRecolored(behind, &EditorWindow::recolored);
        QSignalSpy frontRecolored(front, &EditorWindow::recolored);
        QVERIFY(dialogs->pickColor(picked));
        QCOMPARE(prefs().integer("syntaxColor.light.keyword").value_or(qint64(-1)), stored);
        // rgb() carries alpha in its top byte, while the stored value has just red, green and
        // blue, so the alpha is masked off.
        QCOMPARE(front->color(Token::keyword).rgb() & 0xFFFFFF, QRgb(stored));
        // One pick recolours each window once, the one behind included.
        QCOMPARE(behindRecolored.size(), 1);
        QCOMPARE(frontRecolored.size(), 1);
    }

    // First the kind is valid but there is no document. Then there is a document, but kinds are
    // matched exactly and "Keyword" is not "keyword". Neither call opens a panel, so the pick at
    // the end reaches nobody and pickColor() returns false.
    void colorItemsNeedAKindAndADocument() {
        app->commands().perform("chooseSyntaxColor", "keyword");
        frontDocument();
        app->commands().perform("chooseSyntaxColor", "Keyword");
        QVERIFY(dialogs->colorPanels.isEmpty());
        QVERIFY(!dialogs->pickColor(Qt::red));
    }

    // Once the panel is open on keywords under light Classic: a theme change cuts it off until a
    // colour entry is chosen again; dark mode keeps it writing to the key it opened on.
    void colorPanelTarget_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("theme change") << "Nord" << QStringList();
        QTest::newRow("dark mode") << "Dark Editor" << QStringList{"syntaxColor.light.keyword"};
    }

    void colorPanelTarget() {
        QFETCH(QString, item);
        QFETCH(QStringList, written);
        frontDocument();
        findItem(app->mainMenu()->menu("Syntax"), "Keyword\u2026")->trigger();
        findItem(app->mainMenu()->menu(item == "Nord" ? "Syntax" : "View"), item)->trigger();
        // The result is not checked, since after a theme change the pick is meant to go nowhere.
        // The stored keys below tell the two rows apart.
        dialogs->pickColor(Qt::red);
        QStringList keys;
        // Looks under light, dark and Nord, so a pick stored under the theme that was switched to
        // would show up as well.
        for (const char* segment : {"light", "dark", "Nord"})
            if (prefs().value(QStringLiteral("syntaxColor.%1.keyword").arg(segment)).isValid())
                keys.append(QStringLiteral("syntaxColor.%1.keyword").arg(segment));
        QCOMPARE(keys, written);

        // Choosing the entry again ties the panel to the theme now in use. That differs by row, so
        // the key is asked of EditorTheme.
        findItem(app->mainMenu()->menu("Syntax"), "Keyword\u2026")->trigger();
        QVERIFY(dialogs->pickColor(Qt::blue));
        QVERIFY(prefs().value(EditorTheme::overrideKey(Token::keyword)).isValid());
    }

    void activeRowColor() {
        // Needs no document.
        findItem(app->mainMenu()->menu("Syntax"), "Active Row Color\u2026")->trigger();
        QCOMPARE(dialogs->colorPanels.size(), 1);
        // The default row colour, as no preference has been stored yet.
        QCOMPARE(dialogs->colorPanels.first().rgb(), qRgb(0xE4, 0xEF, 0xFC));
        dialogs->pickColor(QColor(0x12, 0x34, 0x56));
        QCOMPARE(prefs().integer("activeLineColor").value_or(qint64(-1)), qint64(0x123456));

        // Highlighting is on by default, so the first trigger stores false.
        findItem(app->mainMenu()->menu("Syntax"), "Highlight Active Row")->trigger();
        QCOMPARE(prefs().flag("activeLineEnabled").value_or(true), false);
        findItem(app->mainMenu()->menu("Syntax"), "Reset Active Row Color")->trigger();
        QVERIFY(!prefs().value("activeLineColor").isValid());
        // Resetting the colour removes just the colour; highlighting that was switched off stays
        // off until the item is triggered again.
        QCOMPARE(prefs().flag("activeLineEnabled").value_or(true), false);
        findItem(app->mainMenu()->menu("Syntax"), "Highlight Active Row")->trigger();
        QCOMPARE(prefs().flag("activeLineEnabled").value_or(false), true);
    }

    // Fills an override for every token under light, dark and each preset name, for example
    // syntaxColor.Nord.keyword, so a theme the reset forgets leaves a key behind.
    void resetCustomColorsClearsEveryTheme() {
        QStringList overrides;
        QStringList segments{"light", "dark"};
        for (const EditorTheme& preset : EditorTheme::presets())
            segments.append(preset.name);
        for (const QString& segment : segments)
            for (Token token : Tokens::all)
                overrides.append("syntaxColor." + segment + "." + Tokens::name(token));
        for (const QString& key : overrides)
            prefs().setValue(key, qint64(0x112233));
        // The active row colour is not a syntax colour and has its own reset, so it must survive
        // this one.
        prefs().setValue("activeLineColor", qint64(0x445566));
        EditorWindow* document = frontDocument();
        QSignalSpy recolored(document, &EditorWindow::recolored);

        findItem(app->mainMenu()->menu("Syntax"), "Reset Custom Colors")->trigger();

        // The message names the key that was left over, which a plain QVERIFY in a loop would not
        // show.
        for (const QString& key : overrides)
            QVERIFY2(!prefs().value(key).isValid(), qPrintable(key));
        QCOMPARE(prefs().integer("activeLineColor").value_or(qint64(-1)), qint64(0x445566));
        // One recolouring for the whole reset, not one for each removed key.
        QCOMPARE(recolored.size(), 1);
    }

private:
    // A new document in a window of its own, active, so it is the current one.
    EditorWindow* frontDocument() {
        EditorWindow* document = app->create(std::nullopt, TextFile(), std::nullopt, false);
        WindowFrame* frame = WindowFrame::of(document->page());
        frame->activateWindow();
        // Activation is up to the window system and arrives later, so the test waits for it. If it
        // does not come, the warning explains why checks on the current window then fail.
        if (!QTest::qWaitForWindowActive(frame))
            qWarning("window did not become active");
        return document;
    }

    QTemporaryDir temp;
    AppDelegate* app = nullptr;
    // Owned by the shared Dialogs instance and replaced by init() for each test and data row.
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestAppearanceCommands)
#include "tst_AppearanceCommands.moc"
