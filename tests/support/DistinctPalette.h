#pragma once

#include "main/SyntaxColoring.h"

// A palette whose nine colours tell the token kinds apart, for tests that read colours back.
inline const SyntaxColoring::Palette& distinctPalette() {
    static const SyntaxColoring::Palette colors = [] {
        SyntaxColoring::Palette result;
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = QColor::fromHsv(int(i) * 36, 200, 200);
        return result;
    }();
    return colors;
}
