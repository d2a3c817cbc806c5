#pragma once

#include "appearance/Color.h"
#include "platform/Preferences.h"
#include "syntax/Token.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// One preset colour theme. The adaptive themes "Classic" and "Studio" have no record: their
// colours follow the Dark Editor preference (see the theme model below).
struct EditorTheme {
    QString name;
    bool dark = false;
    Color background;
    // Text, selected text, the cursor line's number, and any token kind missing from `tokens`.
    Color foreground;
    Color gutter;
    // Line numbers other than the cursor's.
    Color muted;
    // Default active-row colour.
    Color line;
    Color selection;
    Color cursor;
    QMap<Token, Color> tokens;

    EditorTheme(QString name, bool dark, Color background, Color foreground, Color gutter, Color muted, Color line,
                Color selection, Color cursor, QMap<Token, Color> tokens);

    friend bool operator==(const EditorTheme&, const EditorTheme&) = default;

    // sRGB colour of the lowest 24 bits of 0xRRGGBB, alpha 1.
    static Color rgb(quint32 value);
    // A preset from background, foreground, gutter, muted, line, selection, cursor, then token
    // colours in token order (extra ones ignored). Fewer than seven colours is a programming error.
    static EditorTheme make(const QString& name, bool dark, const QList<quint32>& colors);
    // The twelve presets, built once.
    static const QList<EditorTheme>& presets();
    // "Classic", "Studio", then the preset names: the valid values of "syntaxTheme".
    static const QStringList& names();

    // 0xRRGGBB palette value of "Studio" (studio) or "Classic" for one kind.
    static quint32 adaptivePalette(bool studio, bool dark, Token token);

    // Fixed interface colours of the adaptive themes, which have no record to hold them.
    struct AdaptiveInterface {
        Color background;
        Color text;        // text and insertion point
        Color gutter;
        Color lineNumber;  // line numbers other than the cursor's
        Color currentLineNumber;
        Color activeLine;  // default active-row colour
    };
    static AdaptiveInterface adaptiveInterface(bool dark);

    // The theme model: each reads the preference store at the moment of the call and caches nothing.
    static QString activeLineColorKey() { return QStringLiteral("activeLineColor"); }
    // "syntaxTheme" when it is exactly one of names(), else "Classic".
    static QString selectedName(const Preferences& prefs = Preferences::shared());
    // The preset in force; none while "Classic" or "Studio" is.
    static std::optional<EditorTheme> selected(const Preferences& prefs = Preferences::shared());
    // A preset's own flag; for the adaptive themes the "darkEditor" preference.
    static bool isDark(const Preferences& prefs = Preferences::shared());
    static bool activeLineEnabled(const Preferences& prefs = Preferences::shared());
    static Color activeLineColor(const Preferences& prefs = Preferences::shared());
    // "syntaxColor." + the preset's name, or "dark"/"light" for the adaptive themes, + "." + kind.
    static QString overrideKey(Token token, const Preferences& prefs = Preferences::shared());
    // The colour text of one kind is drawn in, the user's override applied.
    static Color tokenColor(Token token, const Preferences& prefs = Preferences::shared());
    // Plain text colour of the theme in force.
    static Color textColor(const Preferences& prefs = Preferences::shared());
};
