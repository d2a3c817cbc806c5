/*
 * Checks how EditorTheme reads the chosen theme and its colours from a Preferences store. A case
 * fills its own in-memory store and passes it to each call, so cases do not affect one another.
 * The adaptive themes Classic and Studio follow the dark editor flag, while a preset such as Nord
 * brings its own dark flag, row colour and text colour. Stored values of the wrong type count as
 * absent, and stored colours win over those of the theme.
 */
#include "ColorPrinting.h"
#include "appearance/EditorTheme.h"
#include "tests/support/MemoryPreferences.h"

#include <QtTest>

namespace {
// Each case starts from exactly the values it names.
std::unique_ptr<Preferences> store(const QVariantMap& values = {}) {
    // Made as the concrete type and returned as a pointer to the Preferences interface that
    // EditorTheme takes; the caller owns it.
    auto prefs = std::make_unique<MemoryPreferences>();
    for (auto it = values.begin(); it != values.end(); ++it)
        prefs->setValue(it.key(), it.value());
    return prefs;
}

// The keys are spelled out here, so the cases fail if EditorTheme starts reading other ones.
const QString theme = QStringLiteral("syntaxTheme");
const QString darkEditor = QStringLiteral("darkEditor");
const QString activeLine = QStringLiteral("activeLineColor");

// Gives every stored number the same 64-bit type. 0xFF123456 would not fit a signed 32-bit
// integer.
QVariant number(qint64 value) { return QVariant::fromValue(value); }
} // namespace

class TestThemeSelection : public QObject {
    Q_OBJECT
private slots:
    // The defaults when nothing is stored: Classic in its light variant, with the active line on.
    void emptyStore() {
        const auto prefs = store();
        QCOMPARE(EditorTheme::selectedName(*prefs), QStringLiteral("Classic"));
        // Classic is not a preset, so there is no preset object to return even though a name is
        // selected.
        QVERIFY(!EditorTheme::selected(*prefs).has_value());
        QVERIFY(!EditorTheme::isDark(*prefs));
        QVERIFY(EditorTheme::activeLineEnabled(*prefs));
        QCOMPARE(EditorTheme::activeLineColor(*prefs), EditorTheme::rgb(0xE4EFFC));
        // Adaptive token colours are in calibrated RGB, unlike the active line colour above, which
        // is compared with EditorTheme::rgb().
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), Color::packed(0x7137A5, Color::Space::calibratedRGB));
        QCOMPARE(EditorTheme::overrideKey(Token::keyword, *prefs), QStringLiteral("syntaxColor.light.keyword"));
        QCOMPARE(EditorTheme::textColor(*prefs), Color::calibratedWhite(0.12));
        QCOMPARE(EditorTheme::activeLineColorKey(), activeLine);
    }

    // A stored name must match exactly, in case and spacing; anything else falls back to Classic.
    void selectedName_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("preset") << QVariant(QStringLiteral("Nord")) << QStringLiteral("Nord");
        QTest::newRow("name with spaces") << QVariant(QStringLiteral("High Contrast Dark")) << QStringLiteral("High Contrast Dark");
        QTest::newRow("adaptive") << QVariant(QStringLiteral("Studio")) << QStringLiteral("Studio");
        QTest::newRow("case differs") << QVariant(QStringLiteral("nord")) << QStringLiteral("Classic");
        QTest::newRow("padded") << QVariant(QStringLiteral(" Nord")) << QStringLiteral("Classic");
        QTest::newRow("unknown") << QVariant(QStringLiteral("Solarized")) << QStringLiteral("Classic");
        QTest::newRow("empty") << QVariant(QString()) << QStringLiteral("Classic");
        QTest::newRow("not text") << number(3) << QStringLiteral("Classic");
    }

    void selectedName() {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        const auto prefs = store({{theme, stored}});
        QCOMPARE(EditorTheme::selectedName(*prefs), expected);
        const auto selected = EditorTheme::selected(*prefs);
        // These two names have no preset behind them, so selected() must be empty for them and
        // filled for the rest.
        const bool adaptive = expected == QLatin1String("Classic") || expected == QLatin1String("Studio");
        QCOMPARE(selected.has_value(), !adaptive);
        if (selected)
            QCOMPARE(selected->name, expected);
    }

    // A preset decides the dark flag, the default active row and the override segment itself.
    void presetIgnoresDarkEditor_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("darkEditor");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<quint32>("row");
        // The flag disagrees with the preset in each row, so a result that followed the flag would
        // fail. The casts give the exact type of the column, which addColumn() fixed.
        QTest::newRow("dark preset, light editor") << QStringLiteral("Nord") << false << true << quint32(0x3B4252);
        QTest::newRow("light preset, dark editor") << QStringLiteral("Paper") << true << false << quint32(0xF0F5FF);
        QTest::newRow("name with a space") << QStringLiteral("Solarized Dark") << false << true << quint32(0x073642);
    }

    void presetIgnoresDarkEditor() {
        QFETCH(QString, name);
        QFETCH(bool, darkEditor);
        QFETCH(bool, dark);
        QFETCH(quint32, row);
        // The fetched local hides the constant of the same name, so the key needs the leading
        // `::`.
        const auto prefs = store({{theme, name}, {::darkEditor, darkEditor}});
        QCOMPARE(EditorTheme::isDark(*prefs), dark);
        QCOMPARE(EditorTheme::activeLineColor(*prefs), EditorTheme::rgb(row));
        // The preset name goes into the key as it is, space included, and Token::op is spelled
        // "operator": "syntaxColor.Solarized Dark.operator".
        QCOMPARE(EditorTheme::overrideKey(Token::op, *prefs), QStringLiteral("syntaxColor.") + name + QStringLiteral(".operator"));
        QCOMPARE(EditorTheme::textColor(*prefs), EditorTheme::selected(*prefs)->foreground);
    }

    void darkEditorMustBeAFlag_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("dark");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        // QVariant::toBool() would make true of both this text and the number 1, so the stored
        // type has to be checked rather than converted.
        QTest::newRow("text") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("number") << number(1) << false;
    }

    void darkEditorMustBeAFlag() {
        QFETCH(QVariant, stored);
        QFETCH(bool, dark);
        const auto prefs = store({{darkEditor, stored}});
        QCOMPARE(EditorTheme::isDark(*prefs), dark);
        QCOMPARE(EditorTheme::overrideKey(Token::string, *prefs),
                 dark ? QStringLiteral("syntaxColor.dark.string") : QStringLiteral("syntaxColor.light.string"));
        // The two variants differ in text brightness as well as in the override key.
        QCOMPARE(EditorTheme::textColor(*prefs), Color::calibratedWhite(dark ? 0.92 : 0.12));
    }

    void activeLineEnabled_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("enabled");
        // An invalid QVariant stands for a key that is not stored.
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("true") << QVariant(true) << true;
        // Only a real boolean false turns the line off; the text "false" and the number 0 leave
        // the default, true.
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << true;
        QTest::newRow("number 0") << number(0) << true;
    }

    void activeLineEnabled() {
        QFETCH(QVariant, stored);
        QFETCH(bool, enabled);
        auto prefs = store();
        // The key is left out entirely for the absent case, instead of storing an invalid value.
        if (stored.isValid())
            prefs->setValue(QStringLiteral("activeLineEnabled"), stored);
        QCOMPARE(EditorTheme::activeLineEnabled(*prefs), enabled);
    }

    void activeLineColor_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("darkEditor");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<quint32>("expected");
        // Only the low 24 bits count: 0xFF123456 gives 0x123456.
        QTest::newRow("top byte ignored") << QStringLiteral("Nord") << false << number(0xFF123456) << quint32(0x123456);
        QTest::newRow("stored wins under adaptive") << QStringLiteral("Classic") << true << number(0x123456) << quint32(0x123456);
        // As an unsigned number -1 has all bits set, and its low 24 bits are 0xFFFFFF.
        QTest::newRow("negative as unsigned") << QStringLiteral("Classic") << false << number(-1) << quint32(0xFFFFFF);
        // 1193046 is 0x123456, so a whole number held as floating point is accepted.
        QTest::newRow("floating point") << QStringLiteral("Classic") << false << QVariant(1193046.0) << quint32(0x123456);
        // The digits are text, not a number, so Nord's own row colour is used.
        QTest::newRow("text ignored") << QStringLiteral("Nord") << false << QVariant(QStringLiteral("123456")) << quint32(0x3B4252);
        QTest::newRow("flag ignored") << QStringLiteral("Classic") << false << QVariant(true) << quint32(0xE4EFFC);
        // Infinity is a floating-point value but has no integer to take a colour from, so the
        // default applies.
        QTest::newRow("infinity ignored") << QStringLiteral("Classic") << false << QVariant(qInf()) << quint32(0xE4EFFC);
        // With nothing stored, the adaptive default depends on the dark flag. The light value
        // equals the one Classic gives for an empty store.
        QTest::newRow("absent, dark adaptive") << QStringLiteral("Studio") << true << QVariant() << quint32(0x29394B);
        QTest::newRow("absent, light adaptive") << QStringLiteral("Studio") << false << QVariant() << quint32(0xE4EFFC);
    }

    void activeLineColor() {
        QFETCH(QString, name);
        QFETCH(bool, darkEditor);
        QFETCH(QVariant, stored);
        QFETCH(quint32, expected);
        const auto prefs = store({{theme, name}, {::darkEditor, darkEditor}});
        // Setting the key only for a valid value lets the absent rows reach the theme's default.
        if (stored.isValid())
            prefs->setValue(activeLine, stored);
        QCOMPARE(EditorTheme::activeLineColor(*prefs), EditorTheme::rgb(expected));
    }

    // Every kind of both adaptive palettes, in both variants, drawn in calibrated RGB.
    void adaptivePalettes_data() {
        QTest::addColumn<Token>("token");
        QTest::addColumn<quint32>("classicLight");
        QTest::addColumn<quint32>("classicDark");
        QTest::addColumn<quint32>("studioLight");
        QTest::addColumn<quint32>("studioDark");
        // The u suffix is needed, because a quint32 column does not take a plain int.
        QTest::newRow("comment") << Token::comment << 0x68776Bu << 0x8DB69Au << 0x008000u << 0x6A9955u;
        QTest::newRow("string") << Token::string << 0xA12C32u << 0xF0A5A0u << 0xA31515u << 0xCE9178u;
        QTest::newRow("keyword") << Token::keyword << 0x7137A5u << 0xD5A4F5u << 0x0000FFu << 0xC586C0u;
        QTest::newRow("number") << Token::number << 0x174C9Cu << 0x8AB7FFu << 0x098658u << 0xB5CEA8u;
        QTest::newRow("markup") << Token::markup << 0x006B78u << 0x72D7E1u << 0x800000u << 0x569CD6u;
        QTest::newRow("function") << Token::function << 0x795500u << 0xF0CD82u << 0x795E26u << 0xDCDCAAu;
        QTest::newRow("type") << Token::type << 0x006A78u << 0x80DFCFu << 0x267F99u << 0x4EC9B0u;
        QTest::newRow("operator") << Token::op << 0x4B4C57u << 0xBBC3D0u << 0x333333u << 0xD4D4D4u;
        QTest::newRow("variable") << Token::variable << 0x994B14u << 0xF3BC82u << 0x001080u << 0x9CDCFEu;
    }

    void adaptivePalettes() {
        QFETCH(Token, token);
        QFETCH(quint32, classicLight);
        QFETCH(quint32, classicDark);
        QFETCH(quint32, studioLight);
        QFETCH(quint32, studioDark);
        // Makes a new store for each lookup, so the theme and the flag are the only values in it.
        const auto colorUnder = [&](const char* name, bool dark) {
            return EditorTheme::tokenColor(token, *store({{theme, QString::fromLatin1(name)}, {darkEditor, dark}}));
        };
        const auto calibrated = [](quint32 v) { return Color::packed(v, Color::Space::calibratedRGB); };
        QCOMPARE(colorUnder("Classic", false), calibrated(classicLight));
        QCOMPARE(colorUnder("Classic", true), calibrated(classicDark));
        QCOMPARE(colorUnder("Studio", false), calibrated(studioLight));
        QCOMPARE(colorUnder("Studio", true), calibrated(studioDark));
        // An unknown name falls back to Classic but still follows the dark flag.
        QCOMPARE(colorUnder("no such theme", true), calibrated(classicDark));
    }

    // "Classic" and "Studio" share one override per variant; presets keep their own.
    void overrides() {
        // The steps build on each other: one store is changed throughout, and each check depends
        // on the values left by the earlier ones.
        const auto prefs = store({{theme, QStringLiteral("Studio")}, {darkEditor, true}});
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), Color::packed(0xC586C0, Color::Space::calibratedRGB));

        // The key names the variant, not the theme. The top byte is dropped, so 0xFF00FF00 reads
        // as 0x00FF00.
        prefs->setValue(QStringLiteral("syntaxColor.dark.keyword"), number(0xFF00FF00));
        const Color overridden = Color::packed(0x00FF00, Color::Space::calibratedRGB);
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), overridden);
        // Classic reads the same dark key, so the override set under Studio still applies.
        prefs->setValue(theme, QStringLiteral("Classic"));
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), overridden);
        // An override covers one token kind; strings keep Classic's dark colour.
        QCOMPARE(EditorTheme::tokenColor(Token::string, *prefs), Color::packed(0xF0A5A0, Color::Space::calibratedRGB));
        // The light variant has a key of its own with nothing stored, so the keyword returns to
        // the light palette.
        prefs->setValue(darkEditor, false);
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), Color::packed(0x7137A5, Color::Space::calibratedRGB));

        prefs->setValue(theme, QStringLiteral("Nord"));
        // The dark flag is off and the preset looks under its own name, so the override still
        // stored for the dark variant has no effect. Preset colours are compared with
        // EditorTheme::rgb(), not calibrated RGB.
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), EditorTheme::rgb(0x81A1C1));
        prefs->setValue(QStringLiteral("syntaxColor.Nord.keyword"), number(0x102030));
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), EditorTheme::rgb(0x102030));
        // A colour written as text replaces the number but is not accepted, so the preset's own
        // colour comes back.
        prefs->setValue(QStringLiteral("syntaxColor.Nord.keyword"), QStringLiteral("#102030"));
        QCOMPARE(EditorTheme::tokenColor(Token::keyword, *prefs), EditorTheme::rgb(0x81A1C1));
    }
};

// No GUI application is started; the colours are compared as values, without a window.
QTEST_GUILESS_MAIN(TestThemeSelection)
#include "tst_ThemeSelection.moc"
