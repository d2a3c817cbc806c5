#pragma once

#include <QtGlobal>

// One change of a text: `removed` units at `position` replaced by `added` new ones.
struct TextEdit {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype added = 0;

    qsizetype delta() const { return added - removed; }
    friend bool operator==(const TextEdit&, const TextEdit&) = default;
};
