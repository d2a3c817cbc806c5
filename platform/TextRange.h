#pragma once

#include <QtGlobal>

// A run of text counted in UTF-16 code units, as QString and the text view count them.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool contains(qsizetype offset) const { return offset >= location && offset < end(); }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};
