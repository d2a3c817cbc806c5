#pragma once

#include "appearance/Color.h"
#include "syntax/SyntaxSpan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// A text with its syntax spans as UTF-8 with 24-bit terminal colour escapes.
struct AnsiColoring {
    struct Palette {
        std::array<Color, 9> tokens; // in token order
        Color text;                  // everything outside the spans
    };

    // Spans are painted in the given order, later ones over earlier ones, as the editor applies
    // them; they may overlap, be unsorted or reach past the text. Ends with a colour reset
    // unless the text is empty. Cost: linear in the text plus the spans' total length.
    static QByteArray render(const QString& text, const QList<SyntaxSpan>& spans, const Palette& palette);
};
