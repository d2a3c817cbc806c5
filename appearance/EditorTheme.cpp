/*
 * Works out the editor's colours from the stored preferences, for fixed presets and for two
 * adaptive themes whose palettes depend on a dark flag. The stored name is checked against the
 * known names, then looked up among the presets; finding none means an adaptive theme, and the
 * colour getters branch on that. For tokens and the active line, a colour stored by the user comes
 * before the theme's own. The name list is built from the preset list, so a preset added there
 * becomes selectable.
 */
#include "appearance/EditorTheme.h"

#include <cmath>

EditorTheme::EditorTheme(QString themeName, bool isDarkTheme, Color backgroundColor, Color foregroundColor,
                         Color gutterColor, Color mutedColor, Color lineColor, Color selectionColor,
                         Color cursorColor, QMap<Token, Color> tokenColors)
    : name(std::move(themeName)), dark(isDarkTheme), background(backgroundColor), foreground(foregroundColor),
      gutter(gutterColor), muted(mutedColor), line(lineColor), selection(selectionColor), cursor(cursorColor),
      tokens(std::move(tokenColors)) {}

Color EditorTheme::rgb(quint32 value) { return Color::packed(value, Color::Space::sRGB); }

EditorTheme EditorTheme::make(const QString& name, bool dark, const QList<quint32>& colors) {
    Q_ASSERT_X(colors.size() >= 7, "EditorTheme::make", "a theme needs seven interface colours");
    // Builds without assertions still reach this with a short list, so a missing colour becomes
    // black instead of an out-of-range read: five values leave selection and cursor black.
    const auto at = [&](qsizetype i) { return rgb(i < colors.size() ? colors[i] : 0); };
    QMap<Token, Color> tokens;
    // Token colours start at index 7, so a list of 16 fills all nine kinds. A shorter list leaves
    // the later kinds out of the map, and tokenColor() then draws them in the foreground colour.
    for (qsizetype i = 7, k = 0; i < colors.size() && k < qsizetype(Tokens::all.size()); ++i, ++k)
        tokens.insert(Tokens::all[size_t(k)], rgb(colors[i]));
    return {name, dark, at(0), at(1), at(2), at(3), at(4), at(5), at(6), tokens};
}

const QList<EditorTheme>& EditorTheme::presets() {
    // A preset's name doubles as the stored theme choice and as part of its override keys.
    // Renaming one sends users who chose it back to Classic and leaves their token overrides
    // unread.
    static const QList<EditorTheme> all{
        make(QStringLiteral("Midnight"), true,
             {0x101827, 0xE2E8F0, 0x0B1220, 0x94A3B8, 0x202D40, 0x354968, 0x60A5FA,
              0x94A3B8, 0xF9A8D4, 0xC4B5FD, 0xFCD34D, 0x67E8F9, 0x93C5FD, 0x5EEAD4, 0xCBD5E1, 0xFDBA74}),
        make(QStringLiteral("Nord"), true,
             {0x2E3440, 0xECEFF4, 0x292E39, 0xAAB7CA, 0x3B4252, 0x4C566A, 0x88C0D0,
              0xAAB7CA, 0xA3BE8C, 0x81A1C1, 0xB48EAD, 0x88C0D0, 0x8FBCBB, 0xEBCB8B, 0xD8DEE9, 0xD08770}),
        make(QStringLiteral("Dracula"), true,
             {0x282A36, 0xF8F8F2, 0x21222C, 0xA4A9C0, 0x343746, 0x44475A, 0xFF79C6,
              0xA4A9C0, 0xF1FA8C, 0xFF79C6, 0xBD93F9, 0x8BE9FD, 0x50FA7B, 0x8BE9FD, 0xF8F8F2, 0xFFB86C}),
        make(QStringLiteral("Monokai"), true,
             {0x272822, 0xF8F8F2, 0x20211C, 0xA6A69A, 0x383930, 0x49483E, 0xF8F8F0,
              0xA6A69A, 0xE6DB74, 0xF92672, 0xAE81FF, 0xF92672, 0xA6E22E, 0x66D9EF, 0xF8F8F2, 0xFD971F}),
        make(QStringLiteral("Solarized Dark"), true,
             {0x002B36, 0x93A1A1, 0x00252E, 0x839496, 0x073642, 0x164956, 0x2AA198,
              0x839496, 0x2AA198, 0x859900, 0xD33682, 0x268BD2, 0xB58900, 0x2AA198, 0x93A1A1, 0xCB4B16}),
        make(QStringLiteral("Solarized Light"), false,
             {0xFDF6E3, 0x475D63, 0xEEE8D5, 0x657B83, 0xF3EBD7, 0xDED8BD, 0x006F68,
              0x657B83, 0x00756C, 0x526900, 0xA32369, 0x17649A, 0x805900, 0x00756C, 0x475D63, 0xA33B13}),
        make(QStringLiteral("Paper"), false,
             {0xFFFFFF, 0x24292F, 0xF3F4F6, 0x57606A, 0xF0F5FF, 0xD8E7FF, 0x0969DA,
              0x57606A, 0x0A5A30, 0x8250DF, 0x0550AE, 0xA40E26, 0x6639BA, 0x0969DA, 0x24292F, 0x953800}),
        make(QStringLiteral("Forest"), true,
             {0x15251D, 0xE4EDE5, 0x101E16, 0xA0B6A4, 0x253A2B, 0x365540, 0x86EFAC,
              0xA0B6A4, 0xB8E986, 0xF2C879, 0xD6A8FF, 0x8CE1CB, 0xA8D8FF, 0x86EFAC, 0xD6E5DA, 0xF4AC87}),
        make(QStringLiteral("Ocean"), true,
             {0x102A43, 0xD9EAF7, 0x0B2238, 0x9FBAD0, 0x1B3B57, 0x2C5273, 0x56D8F0,
              0x9FBAD0, 0x98E4D4, 0xB8C7FF, 0xF8C77A, 0x70D8F0, 0x9BC9FF, 0x80E1D1, 0xD9EAF7, 0xF7A6B8}),
        make(QStringLiteral("Rose"), false,
             {0xFFF5F7, 0x442B39, 0xF6E8ED, 0x80576B, 0xFAE6EE, 0xF2D0DF, 0xA12862,
              0x80576B, 0x32694A, 0xA12862, 0x7442A0, 0x9A3455, 0x795100, 0x246A71, 0x442B39, 0x994522}),
        make(QStringLiteral("High Contrast Dark"), true,
             {0x000000, 0xFFFFFF, 0x101010, 0xC7C7C7, 0x202020, 0x333333, 0xFFFFFF,
              0xC7C7C7, 0xA8FF60, 0xFF9AFF, 0xFFFF80, 0x80DFFF, 0x80FFFF, 0xB3FFB3, 0xFFFFFF, 0xFFC080}),
        make(QStringLiteral("High Contrast Light"), false,
             {0xFFFFFF, 0x000000, 0xF1F1F1, 0x444444, 0xE9F0FF, 0xCCDFFF, 0x000000,
              0x444444, 0x005500, 0x660099, 0x003399, 0x990000, 0x704000, 0x005566, 0x000000, 0x883300}),
    };
    return all;
}

const QStringList& EditorTheme::names() {
    static const QStringList all = [] {
        QStringList list{QStringLiteral("Classic"), QStringLiteral("Studio")};
        for (const EditorTheme& theme : presets())
            list.append(theme.name);
        return list;
    }();
    return all;
}

quint32 EditorTheme::adaptivePalette(bool studio, bool dark, Token token) {
    // Columns: Classic light, Classic dark, Studio light, Studio dark; rows in token order.
    static constexpr quint32 palettes[9][4] = {
        {0x68776B, 0x8DB69A, 0x008000, 0x6A9955}, // comment
        {0xA12C32, 0xF0A5A0, 0xA31515, 0xCE9178}, // string
        {0x7137A5, 0xD5A4F5, 0x0000FF, 0xC586C0}, // keyword
        {0x174C9C, 0x8AB7FF, 0x098658, 0xB5CEA8}, // number
        {0x006B78, 0x72D7E1, 0x800000, 0x569CD6}, // markup
        {0x795500, 0xF0CD82, 0x795E26, 0xDCDCAA}, // function
        {0x006A78, 0x80DFCF, 0x267F99, 0x4EC9B0}, // type
        {0x4B4C57, 0xBBC3D0, 0x333333, 0xD4D4D4}, // operator
        {0x994B14, 0xF3BC82, 0x001080, 0x9CDCFE}, // variable
    };
    // The token's numeric value is the row, so the rows must follow the enum. Studio adds 2 and
    // dark adds 1: Studio dark is column 3, which for row 1 gives 0xCE9178.
    return palettes[size_t(token)][(studio ? 2 : 0) + (dark ? 1 : 0)];
}

EditorTheme::AdaptiveInterface EditorTheme::adaptiveInterface(bool dark) {
    if (dark)
        return {Color::calibrated(0.11, 0.13, 0.16), Color::calibratedWhite(0.92), Color::calibratedWhite(0.15),
                Color::calibratedWhite(0.65), Color::sRGB(1, 1, 1), rgb(0x29394B)};
    return {Color::sRGB(1, 1, 1), Color::calibratedWhite(0.12), Color::calibratedWhite(0.95),
            Color::calibratedWhite(0.43), Color::sRGB(0, 0, 0), rgb(0xE4EFFC)};
}

namespace {
// A stored colour: any number, taken as an unsigned 32-bit value. Flags, text and data are not
// numbers, and neither is a real that is not finite or has no 64-bit integer part.
std::optional<quint32> storedColor(const Preferences& prefs, const QString& key) {
    // Narrowing keeps the low 32 bits, so a stored -1 becomes 0xFFFFFFFF and rgb() turns it into
    // white.
    if (const auto integer = prefs.integer(key))
        return quint32(*integer);
    const auto real = prefs.real(key);
    // Converting a double outside the 64-bit range is undefined, and 9.2e18 lies just under the
    // limit of 2^63. NaN needs the finite test, because comparing it with the limit is false.
    if (!real || !std::isfinite(*real) || std::fabs(*real) >= 9.2e18)
        return std::nullopt;
    // Going through qint64 drops the fraction and keeps negative values defined: 255.9 gives 255
    // and -1.0 gives 0xFFFFFFFF, as the integer path does.
    return quint32(qint64(*real));
}
} // namespace

QString EditorTheme::selectedName(const Preferences& prefs) {
    const QString stored = prefs.text(QStringLiteral("syntaxTheme")).value_or(QString());
    // The match is exact, so "nord" selects Classic, as does a missing setting. Callers can rely
    // on getting a known name.
    return names().contains(stored, Qt::CaseSensitive) ? stored : QStringLiteral("Classic");
}

std::optional<EditorTheme> EditorTheme::selected(const Preferences& prefs) {
    const QString name = selectedName(prefs);
    for (const EditorTheme& theme : presets())
        if (theme.name == name)
            return theme;
    return std::nullopt;
}

bool EditorTheme::isDark(const Preferences& prefs) {
    if (const auto theme = selected(prefs))
        return theme->dark;
    return prefs.flag(QStringLiteral("darkEditor")).value_or(false);
}

bool EditorTheme::activeLineEnabled(const Preferences& prefs) {
    return prefs.flag(QStringLiteral("activeLineEnabled")).value_or(true);
}

Color EditorTheme::activeLineColor(const Preferences& prefs) {
    // One key serves all themes, so a stored row colour stays in force when the theme changes,
    // unlike the token overrides, whose keys name the theme.
    if (const auto stored = storedColor(prefs, activeLineColorKey()))
        return rgb(*stored);
    if (const auto theme = selected(prefs))
        return theme->line;
    // adaptiveInterface() holds the same two values as its activeLine; change both together, or
    // the two disagree on the default row.
    return rgb(isDark(prefs) ? 0x29394B : 0xE4EFFC);
}

QString EditorTheme::overrideKey(Token token, const Preferences& prefs) {
    const auto theme = selected(prefs);
    // Classic and Studio share the dark and light keys, so an override made under one also shows
    // under the other. With Nord selected the key starts with "syntaxColor.Nord." whatever
    // darkEditor says.
    const QString segment = theme ? theme->name : isDark(prefs) ? QStringLiteral("dark") : QStringLiteral("light");
    return QStringLiteral("syntaxColor.") + segment + QLatin1Char('.') + Tokens::name(token);
}

Color EditorTheme::tokenColor(Token token, const Preferences& prefs) {
    const auto stored = storedColor(prefs, overrideKey(token, prefs));
    if (const auto theme = selected(prefs)) {
        if (stored)
            return rgb(*stored);
        return theme->tokens.value(token, theme->foreground);
    }
    const bool studio = selectedName(prefs) == QLatin1String("Studio");
    // Overrides and palette values alike are tagged calibrated here, whereas the preset branch
    // yields sRGB. Color's equality includes the space, so the same number from the two branches
    // compares unequal.
    return Color::packed(stored.value_or(adaptivePalette(studio, isDark(prefs), token)), Color::Space::calibratedRGB);
}

Color EditorTheme::textColor(const Preferences& prefs) {
    if (const auto theme = selected(prefs))
        return theme->foreground;
    return adaptiveInterface(isDark(prefs)).text;
}
