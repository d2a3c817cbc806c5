#include "app/AppDelegate.h"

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
const QString darkKey = QStringLiteral("darkEditor");
const QString themeKey = QStringLiteral("syntaxTheme");
const QString wrapKey = QStringLiteral("wordWrap");
const QString fontNameKey = QStringLiteral("editorFontName");
const QString fontSizeKey = QStringLiteral("editorFontSize");
const QString activeLineEnabledKey = QStringLiteral("activeLineEnabled");

void repaint(EditorWindow* document) {
    if (document->codeView())
        document->codeView()->viewport()->update();
}
} // namespace

void AppDelegate::toggleDark() {
    Preferences& prefs = Preferences::shared();
    prefs.setValue(darkKey, !EditorTheme::isDark());
    // A preset decides dark or light by itself; the adaptive theme follows the flag.
    if (EditorTheme::selected())
        prefs.setValue(themeKey, QStringLiteral("Classic"));
    for (EditorWindow* document : documents())
        document->applyPreferences();
}

void AppDelegate::toggleWrap() {
    Preferences& prefs = Preferences::shared();
    prefs.setValue(wrapKey, !prefs.flag(wrapKey).value_or(false));
    for (EditorWindow* document : documents())
        document->applyPreferences();
}

void AppDelegate::zoomIn() {
    if (EditorWindow* document = current())
        document->zoom(1);
}

void AppDelegate::zoomOut() {
    if (EditorWindow* document = current())
        document->zoom(-1);
}

void AppDelegate::resetZoom() {
    if (EditorWindow* document = current())
        document->zoom(0);
}

void AppDelegate::chooseFont() {
    EditorWindow* document = current();
    if (!document)
        return;
    QPointer<AppDelegate> self = this;
    Dialogs::shared().showFontPanel(
        document->editorFont(),
        [self](const QFont& font) {
            if (self)
                self->changeEditorFont(font);
        },
        WindowFrame::active());
}

void AppDelegate::changeEditorFont(const QFont& font) {
    double size = font.pointSizeF();
    // A font sized in pixels has no point size; it keeps the size the document shows.
    if (size <= 0) {
        EditorWindow* document = current();
        if (!document)
            return;
        size = document->editorFont().pointSizeF();
    }
    Preferences& prefs = Preferences::shared();
    prefs.setValue(fontNameKey, font.family());
    prefs.setValue(fontSizeKey, std::clamp(size, 9.0, 48.0));
    for (EditorWindow* document : documents())
        document->loadFontPreference();
}

void AppDelegate::resetEditorFont() {
    Preferences& prefs = Preferences::shared();
    prefs.remove(fontNameKey);
    prefs.remove(fontSizeKey);
    for (EditorWindow* document : documents())
        document->loadFontPreference();
}

void AppDelegate::chooseTheme(const QString& name) {
    Preferences::shared().setValue(themeKey, name);
    // The key the colour panel edits belongs to the old theme; the panel stops writing.
    syntaxColorKey.reset();
    for (EditorWindow* document : documents())
        document->applyPreferences();
}

void AppDelegate::toggleActiveLine() {
    Preferences::shared().setValue(activeLineEnabledKey, !EditorTheme::activeLineEnabled());
    for (EditorWindow* document : documents())
        repaint(document);
}

void AppDelegate::chooseActiveLineColor() {
    syntaxColorKey = EditorTheme::activeLineColorKey();
    showColorPanel(EditorTheme::activeLineColor().toQColor());
}

void AppDelegate::resetActiveLineColor() {
    Preferences::shared().remove(EditorTheme::activeLineColorKey());
    for (EditorWindow* document : documents())
        repaint(document);
}

void AppDelegate::chooseSyntaxColor(const QString& kind) {
    const std::optional<Token> token = Tokens::fromName(kind);
    if (!token)
        return;
    EditorWindow* document = current();
    if (!document)
        return;
    syntaxColorKey = EditorTheme::overrideKey(*token);
    showColorPanel(document->color(*token));
}

void AppDelegate::showColorPanel(const QColor& color) {
    QPointer<AppDelegate> self = this;
    Dialogs::shared().showColorPanel(
        color,
        [self](const QColor& picked) {
            if (self)
                self->changeSyntaxColor(picked);
        },
        WindowFrame::active());
}

void AppDelegate::changeSyntaxColor(const QColor& color) {
    if (!syntaxColorKey)
        return;
    const std::optional<Color> picked = Color::fromQColor(color);
    if (!picked)
        return;
    Preferences::shared().setValue(*syntaxColorKey, qint64(picked->truncatedRGB()));
    for (EditorWindow* document : documents()) {
        document->recolor();
        repaint(document);
    }
}

void AppDelegate::resetSyntaxColors() {
    QStringList segments;
    for (const EditorTheme& preset : EditorTheme::presets())
        segments.append(preset.name);
    segments << QStringLiteral("light") << QStringLiteral("dark");
    Preferences& prefs = Preferences::shared();
    for (const QString& segment : std::as_const(segments))
        for (Token token : Tokens::all)
            prefs.remove(QStringLiteral("syntaxColor.") + segment + QLatin1Char('.') + Tokens::name(token));
    for (EditorWindow* document : documents())
        document->recolor();
}
