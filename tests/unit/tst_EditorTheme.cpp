/*
 * Checks the built-in editor colour themes against tables of expected values, together with the
 * functions that build them. Each table row holds a theme as two strings of six-digit hex numbers,
 * one for seven interface colours and one for nine token colours. The test finds the preset whose
 * name is the row's tag, prints its colours the same way and compares the strings, so a mismatch
 * shows the whole palette at once. Smaller tests fix the order of the names, the unpacking of a
 * packed RGB number and the positions at which a flat colour list is read.
 */
#include "appearance/EditorTheme.h"
#include "ColorPrinting.h"

#include <QtTest>

namespace {
// Pads to six digits because QString::number drops leading zeros: 0x0B1220 would otherwise print
// as "b1220" and never match "0B1220" in the tables.
QString hex(const Color& color) { return QString::number(color.truncatedRGB(), 16).rightJustified(6, QLatin1Char('0')).toUpper(); }
} // namespace

class TestEditorTheme : public QObject {
    Q_OBJECT
private slots:
    // The tag of each row is also the name the test looks up, so renaming a preset means renaming
    // its row. Colours are separated by exactly one space, as the test joins them that way.
    void presetColours_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("interface"); // background foreground gutter muted line selection cursor
        // Token order is the order of Tokens::all, which the test walks; reordering that array
        // means reordering this column.
        QTest::addColumn<QString>("tokens");    // in token order
    QTest::newRow("Midnight") << true << "101827 E2E8F0 0B1220 94A3B8 202D40 354968 60A5FA"
        << "94A3B8 F9A8D4 C4B5FD FCD34D 67E8F9 93C5FD 5EEAD4 CBD5E1 FDBA74";
    QTest::newRow("Nord") << true << "2E3440 ECEFF4 292E39 AAB7CA 3B4252 4C566A 88C0D0"
        << "AAB7CA A3BE8C 81A1C1 B48EAD 88C0D0 8FBCBB EBCB8B D8DEE9 D08770";
    QTest::newRow("Dracula") << true << "282A36 F8F8F2 21222C A4A9C0 343746 44475A FF79C6"
        << "A4A9C0 F1FA8C FF79C6 BD93F9 8BE9FD 50FA7B 8BE9FD F8F8F2 FFB86C";
    QTest::newRow("Monokai") << true << "272822 F8F8F2 20211C A6A69A 383930 49483E F8F8F0"
        << "A6A69A E6DB74 F92672 AE81FF F92672 A6E22E 66D9EF F8F8F2 FD971F";
    QTest::newRow("Solarized Dark") << true << "002B36 93A1A1 00252E 839496 073642 164956 2AA198"
        << "839496 2AA198 859900 D33682 268BD2 B58900 2AA198 93A1A1 CB4B16";
    QTest::newRow("Solarized Light") << false << "FDF6E3 475D63 EEE8D5 657B83 F3EBD7 DED8BD 006F68"
        << "657B83 00756C 526900 A32369 17649A 805900 00756C 475D63 A33B13";
    QTest::newRow("Paper") << false << "FFFFFF 24292F F3F4F6 57606A F0F5FF D8E7FF 0969DA"
        << "57606A 0A5A30 8250DF 0550AE A40E26 6639BA 0969DA 24292F 953800";
    QTest::newRow("Forest") << true << "15251D E4EDE5 101E16 A0B6A4 253A2B 365540 86EFAC"
        << "A0B6A4 B8E986 F2C879 D6A8FF 8CE1CB A8D8FF 86EFAC D6E5DA F4AC87";
    QTest::newRow("Ocean") << true << "102A43 D9EAF7 0B2238 9FBAD0 1B3B57 2C5273 56D8F0"
        << "9FBAD0 98E4D4 B8C7FF F8C77A 70D8F0 9BC9FF 80E1D1 D9EAF7 F7A6B8";
    QTest::newRow("Rose") << false << "FFF5F7 442B39 F6E8ED 80576B FAE6EE F2D0DF A12862"
        << "80576B 32694A A12862 7442A0 9A3455 795100 246A71 442B39 994522";
    QTest::newRow("High Contrast Dark") << true << "000000 FFFFFF 101010 C7C7C7 202020 333333 FFFFFF"
        << "C7C7C7 A8FF60 FF9AFF FFFF80 80DFFF 80FFFF B3FFB3 FFFFFF FFC080";
    QTest::newRow("High Contrast Light") << false << "FFFFFF 000000 F1F1F1 444444 E9F0FF CCDFFF 000000"
        << "444444 005500 660099 003399 990000 704000 005566 000000 883300";
    }

    void presetColours() {
        QFETCH(bool, dark);
        QFETCH(QString, interface);
        QFETCH(QString, tokens);
        const QString name = QString::fromUtf8(QTest::currentDataTag());
        // begin() and end() come from two separate calls, which works because presets() hands back
        // the same list each time; namesAndPresetOrder checks that.
        const auto found = std::find_if(EditorTheme::presets().begin(), EditorTheme::presets().end(),
                                        [&](const EditorTheme& t) { return t.name == name; });
        // Must come before the dereference: QVERIFY leaves the test on failure, so end() is not
        // read.
        QVERIFY(found != EditorTheme::presets().end());
        const EditorTheme& theme = *found;
        QCOMPARE(theme.dark, dark);

        // Same order as the interface column lists its colours; the comparison is by position.
        const QList<Color> fields{theme.background, theme.foreground, theme.gutter, theme.muted,
                                  theme.line,       theme.selection,  theme.cursor};
        QStringList actual;
        for (const Color& color : fields) {
            // The hex string carries neither colour space nor alpha, so both are compared here; a
            // half-transparent colour would otherwise print like an opaque one.
            QCOMPARE(color.space, Color::Space::sRGB);
            QCOMPARE(color.alpha, 1.0);
            actual.append(hex(color));
        }
        QCOMPARE(actual.join(QLatin1Char(' ')), interface);

        // Counted separately because the walk below asks only for the tokens in Tokens::all and
        // would not notice an additional entry.
        QCOMPARE(theme.tokens.size(), 9);
        // The list is reused; without clearing it the token string would begin with the seven
        // interface colours.
        actual.clear();
        for (Token token : Tokens::all)
            actual.append(hex(theme.tokens.value(token, Color::sRGB(-1, -1, -1))));
        QCOMPARE(actual.join(QLatin1Char(' ')), tokens);
    }

    void namesAndPresetOrder() {
        // The first two names have no entry in presets(), which is why mid(2) drops them before
        // the second comparison.
        const QStringList expected{QStringLiteral("Classic"),        QStringLiteral("Studio"),
                                   QStringLiteral("Midnight"),       QStringLiteral("Nord"),
                                   QStringLiteral("Dracula"),        QStringLiteral("Monokai"),
                                   QStringLiteral("Solarized Dark"), QStringLiteral("Solarized Light"),
                                   QStringLiteral("Paper"),          QStringLiteral("Forest"),
                                   QStringLiteral("Ocean"),          QStringLiteral("Rose"),
                                   QStringLiteral("High Contrast Dark"), QStringLiteral("High Contrast Light")};
        QCOMPARE(EditorTheme::names(), expected);
        QStringList presetNames;
        for (const EditorTheme& theme : EditorTheme::presets())
            presetNames.append(theme.name);
        QCOMPARE(presetNames, expected.mid(2));
        // Compares addresses, not contents: presets() has to return a reference to one lasting
        // list, or iterators from two calls could not be paired.
        QCOMPARE(&EditorTheme::presets(), &EditorTheme::presets());
    }

    void rgb_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<Color>("expected");
        QTest::newRow("channels") << quint32(0x123456) << Color::sRGB(0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0);
        // Only the low 24 bits count, so 0xFF000000 is black and its top byte is not taken as
        // alpha.
        QTest::newRow("top byte ignored") << quint32(0xFF000000) << Color::sRGB(0, 0, 0);
        QTest::newRow("white") << quint32(0x00FFFFFF) << Color::sRGB(1, 1, 1);
    }

    void rgb() {
        QFETCH(quint32, value);
        QFETCH(Color, expected);
        QCOMPARE(EditorTheme::rgb(value), expected);
    }

    // The first seven colours fill the interface and the rest go to tokens: 10 leaves 3, and 20
    // leaves 13, of which only 9 are used because there are nine tokens.
    void make_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tokenCount");
        QTest::newRow("interface only") << 7 << 0;
        QTest::newRow("three token colours") << 10 << 3;
        QTest::newRow("extra colours ignored") << 20 << 9;
    }

    void make() {
        QFETCH(int, count);
        QFETCH(int, tokenCount);
        QList<quint32> colors;
        // Each colour is its own 1-based position, so a value found in the theme tells which list
        // entry it came from.
        for (int i = 0; i < count; ++i)
            colors.append(quint32(i + 1));
        const EditorTheme theme = EditorTheme::make(QStringLiteral("T"), true, colors);
        QCOMPARE(theme.name, QStringLiteral("T"));
        QVERIFY(theme.dark);
        QCOMPARE(theme.background, EditorTheme::rgb(1));
        QCOMPARE(theme.cursor, EditorTheme::rgb(7));
        QCOMPARE(theme.tokens.size(), tokenCount);
        // Tokens follow the cursor at position 7: token 0 gets colour 8 and, in the row of 20,
        // token 8 gets colour 16, while 17 to 20 go unused.
        for (int k = 0; k < tokenCount; ++k)
            QCOMPARE(theme.tokens.value(Tokens::all[size_t(k)]), EditorTheme::rgb(quint32(8 + k)));
    }
};

QTEST_GUILESS_MAIN(TestEditorTheme)
#include "tst_EditorTheme.moc"
