/*
 * A preset supplies its own colours whatever `dark` says, with selected text in its foreground;
 * without one, `dark` picks the adaptive colours and the caret takes the text's.
 */
#include "main/EditorColors.h"

EditorColors EditorColors::of(const std::optional<EditorTheme>& theme, bool dark) {
    if (theme)
        return {theme->background.toQColor(), theme->foreground.toQColor(), theme->cursor.toQColor(),
                theme->selection.toQColor(), theme->foreground.toQColor()};
    const EditorTheme::AdaptiveInterface adaptive = EditorTheme::adaptiveInterface(dark);
    const QColor text = adaptive.text.toQColor();
    return {adaptive.background.toQColor(), text, text, std::nullopt, std::nullopt};
}
