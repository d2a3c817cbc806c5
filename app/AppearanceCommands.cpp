/*
 * Turns the appearance commands into stored preferences and brings the open windows in line with
 * them. add() registers records whose actions call the handlers here; a handler writes or removes
 * its keys first and then walks app_.documents(), because the windows read the new state back from
 * the preferences. The font and colour panels answer later through callbacks, which check alive_
 * before touching this object. Syntax colours and the active row colour share one panel, and
 * syntaxColorKey_ says which preference its picks go to.
 */
#include "app/AppearanceCommands.h"

#include "app/AppDelegate.h"
#include "app/CommandRegistry.h"
#include "appearance/Color.h"
#include "appearance/EditorTheme.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QColor>
#include <QFont>
#include <algorithm>

namespace {
// These strings are the names the settings are stored under, so renaming one makes the value a
// user already has unreachable. The colour keys are not listed here: they come from EditorTheme,
// and resetSyntaxColors() builds them by pattern.
const QString darkKey = QStringLiteral("darkEditor");
const QString themeKey = QStringLiteral("syntaxTheme");
const QString wrapKey = QStringLiteral("wordWrap");
const QString fontNameKey = QStringLiteral("editorFontName");
const QString fontSizeKey = QStringLiteral("editorFontSize");
const QString activeLineEnabledKey = QStringLiteral("activeLineEnabled");

// An argument that is missing or not a string gives an empty optional, which equals no string, not
// even an empty one, so such an item is never checked.
bool representsString(const QVariant& argument, const QString& value) {
    return stringArgument(argument) == value;
}
} // namespace

AppearanceCommands::AppearanceCommands(AppDelegate& app, Preferences& preferences)
    : app_(app), preferences_(preferences) {}

void AppearanceCommands::add(CommandRegistry& commands) {
    // Wraps a handler without parameters as a Command::Run that ignores its argument. The inner
    // lambda copies the member pointer and `this`, so it outlives this helper, but the commands
    // must not be run once this object is gone.
    auto run = [this](void (AppearanceCommands::*member)()) {
        return [this, member](const QVariant&) { (this->*member)(); };
    };
    // Evaluated on each test, not at registration, so the commands using it follow the current
    // document. The font and syntax colour panels need one to supply their starting value.
    auto withCurrent = [this](const QVariant&) { return app_.current() != nullptr; };

    commands.add({.id = QStringLiteral("toggleDark"),
                  .title = QStringLiteral("Dark Editor"),
                  .run = run(&AppearanceCommands::toggleDark),
                  .checked = [this](const QVariant&) { return EditorTheme::isDark(preferences_); }});
    commands.add({.id = QStringLiteral("toggleWrap"),
                  .title = QStringLiteral("Word Wrap"),
                  .run = run(&AppearanceCommands::toggleWrap),
                  .checked = [this](const QVariant&) { return preferences_.flag(wrapKey).value_or(false); }});
    commands.add({.id = QStringLiteral("chooseFont"),
                  .title = QStringLiteral("Choose Editor Font\u2026"),
                  .keys = Command::keysOf({"Ctrl+Shift+T"}),
                  .run = run(&AppearanceCommands::chooseFont),
                  .enabled = withCurrent});
    commands.add({.id = QStringLiteral("resetEditorFont"),
                  .title = QStringLiteral("Reset Editor Font"),
                  .run = run(&AppearanceCommands::resetEditorFont),
                  .enabled = withCurrent});

    // Theme and colour items carry their theme name or token kind.
    commands.add({.id = QStringLiteral("chooseTheme"),
                  .run = [this](const QVariant& name) {
                      if (std::optional<QString> theme = stringArgument(name))
                          chooseTheme(*theme);
                  },
                  .checked = [this](const QVariant& name) {
                      return representsString(name, EditorTheme::selectedName(preferences_));
                  }});
    commands.add({.id = QStringLiteral("chooseSyntaxColor"),
                  .run = [this](const QVariant& kind) {
                      if (std::optional<QString> name = stringArgument(kind))
                          chooseSyntaxColor(*name);
                  },
                  .enabled = withCurrent});
    commands.add({.id = QStringLiteral("resetSyntaxColors"),
                  .title = QStringLiteral("Reset Custom Colors"),
                  .run = run(&AppearanceCommands::resetSyntaxColors)});
    commands.add({.id = QStringLiteral("toggleActiveLine"),
                  .title = QStringLiteral("Highlight Active Row"),
                  .run = run(&AppearanceCommands::toggleActiveLine),
                  .checked = [this](const QVariant&) { return EditorTheme::activeLineEnabled(preferences_); }});
    commands.add({.id = QStringLiteral("chooseActiveLineColor"),
                  .title = QStringLiteral("Active Row Color\u2026"),
                  .run = run(&AppearanceCommands::chooseActiveLineColor)});
    commands.add({.id = QStringLiteral("resetActiveLineColor"),
                  .title = QStringLiteral("Reset Active Row Color"),
                  .run = run(&AppearanceCommands::resetActiveLineColor)});
}

void AppearanceCommands::toggleDark() {
    // The new flag is the opposite of what isDark() reports, not of the stored flag, which may
    // differ while a preset is selected. Replacing the preset with "Classic" is then what lets the
    // flag take effect.
    preferences_.setValue(darkKey, !EditorTheme::isDark(preferences_));
    // A preset decides dark or light by itself; the adaptive theme follows the flag.
    if (EditorTheme::selected(preferences_))
        preferences_.setValue(themeKey, QStringLiteral("Classic"));
    for (EditorWindow* document : app_.documents())
        document->applyPreferences();
}

void AppearanceCommands::toggleWrap() {
    // A missing preference counts as off, as in the command's check mark, so the first toggle
    // stores true.
    preferences_.setValue(wrapKey, !preferences_.flag(wrapKey).value_or(false));
    for (EditorWindow* document : app_.documents())
        document->applyPreferences();
}

void AppearanceCommands::chooseFont() {
    EditorWindow* document = app_.current();
    if (!document)
        return;
    // alive_ goes away with this object, after which lock() gives null and the captured `this` is
    // not used. Capturing the shared pointer itself would keep the flag alive and defeat the
    // check.
    std::weak_ptr<bool> alive = alive_;
    Dialogs::shared().showFontPanel(
        document->editorFont(),
        [this, alive](const QFont& font) {
            if (alive.lock())
                changeEditorFont(font);
        },
        WindowFrame::active());
}

void AppearanceCommands::changeEditorFont(const QFont& font) {
    // QFont reports -1 for a font sized in pixels. Without a document to borrow a size from,
    // nothing is stored, not even the family.
    double size = font.pointSizeF();
    // A font sized in pixels has no point size; it keeps the size the document shows.
    if (size <= 0) {
        EditorWindow* document = app_.current();
        if (!document)
            return;
        size = document->editorFont().pointSizeF();
    }
    preferences_.setValue(fontNameKey, font.family());
    // A pick of 6 points is stored as 9, one of 60 as 48, and 12.5 stays as it is. Both keys are
    // written before the loop, since each window loads family and size together.
    preferences_.setValue(fontSizeKey, std::clamp(size, 9.0, 48.0));
    for (EditorWindow* document : app_.documents())
        document->loadFontPreference();
}

// Removes the keys instead of storing a default, so the windows go back to what they use when no
// font has been chosen.
void AppearanceCommands::resetEditorFont() {
    preferences_.remove(fontNameKey);
    preferences_.remove(fontSizeKey);
    for (EditorWindow* document : app_.documents())
        document->loadFontPreference();
}

void AppearanceCommands::chooseTheme(const QString& name) {
    preferences_.setValue(themeKey, name);
    // The key the colour panel edits belongs to the old theme; the panel stops writing.
    syntaxColorKey_.reset();
    for (EditorWindow* document : app_.documents())
        document->applyPreferences();
}

// Enough for the active row, whose colour and switch are looked up in the preferences. The
// viewport is updated because a scroll area draws its content there; update() only schedules the
// paint, so repeated calls are merged.
void AppearanceCommands::repaintAll() {
    for (EditorWindow* document : app_.documents())
        if (document->codeView())
            document->codeView()->viewport()->update();
}

void AppearanceCommands::toggleActiveLine() {
    preferences_.setValue(activeLineEnabledKey, !EditorTheme::activeLineEnabled(preferences_));
    repaintAll();
}

void AppearanceCommands::chooseActiveLineColor() {
    // Set before the panel opens, so that the first pick already lands under the right key.
    syntaxColorKey_ = EditorTheme::activeLineColorKey();
    showColorPanel(EditorTheme::activeLineColor(preferences_).toQColor());
}

void AppearanceCommands::resetActiveLineColor() {
    preferences_.remove(EditorTheme::activeLineColorKey());
    repaintAll();
}

// An unknown kind or a missing document returns before syntaxColorKey_ changes, so a panel already
// open goes on editing its earlier colour.
void AppearanceCommands::chooseSyntaxColor(const QString& kind) {
    const std::optional<Token> token = Tokens::fromName(kind);
    if (!token)
        return;
    EditorWindow* document = app_.current();
    if (!document)
        return;
    syntaxColorKey_ = EditorTheme::overrideKey(*token, preferences_);
    showColorPanel(document->color(*token));
}

// The callback does not carry a key: a pick goes to whatever syntaxColorKey_ holds when it
// arrives, which lets another command redirect the panel or chooseTheme() silence it.
void AppearanceCommands::showColorPanel(const QColor& color) {
    std::weak_ptr<bool> alive = alive_;
    Dialogs::shared().showColorPanel(
        color,
        [this, alive](const QColor& picked) {
            if (alive.lock())
                changeSyntaxColor(picked);
        },
        WindowFrame::active());
}

void AppearanceCommands::changeSyntaxColor(const QColor& color) {
    if (!syntaxColorKey_)
        return;
    const std::optional<Color> picked = Color::fromQColor(color);
    if (!picked)
        return;
    // Red 255, green 128 and blue 0 are stored as 0xFF8000, which is 16744448.
    preferences_.setValue(*syntaxColorKey_, qint64(picked->truncatedRGB()));
    // The key may belong to a token or to the active row, so each window is both recoloured and
    // repainted.
    for (EditorWindow* document : app_.documents()) {
        document->recolor();
        if (document->codeView())
            document->codeView()->viewport()->update();
    }
}

// Clears the overrides of every theme, not just the selected one: each preset name plus "light"
// and "dark" is combined with each token. Three presets and ten tokens would give 5 times 10, or
// 50 keys. The pattern has to match the keys chooseSyntaxColor() gets from
// EditorTheme::overrideKey(), or the stored colours would survive the reset.
void AppearanceCommands::resetSyntaxColors() {
    QStringList segments;
    for (const EditorTheme& preset : EditorTheme::presets())
        segments.append(preset.name);
    segments << QStringLiteral("light") << QStringLiteral("dark");
    for (const QString& segment : std::as_const(segments))
        for (Token token : Tokens::all)
            preferences_.remove(QStringLiteral("syntaxColor.") + segment + QLatin1Char('.') + Tokens::name(token));
    for (EditorWindow* document : app_.documents())
        document->recolor();
}
