#pragma once

#include "appearance/EditorTheme.h"

#include <QColor>
#include <optional>

// The text view's colours for the theme in force: the preset's own, or the adaptive themes'
// fixed light and dark colours. Selection colours left empty are the system's.
struct EditorColors {
    QColor background;
    QColor text;
    QColor cursor;
    std::optional<QColor> selectionBackground;
    std::optional<QColor> selectionText;

    static EditorColors of(const std::optional<EditorTheme>& theme, bool dark);
};
