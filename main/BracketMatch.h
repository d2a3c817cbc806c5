#pragma once

#include <QStringView>
#include <optional>

// The bracket at the caret and its partner, found by a linear scan that counts nesting and
// ignores strings and comments.
struct BracketMatch {
    qsizetype bracket = 0;
    std::optional<qsizetype> match; // none: the bracket is unmatched

    // Longest text that is scanned; longer texts get no marks.
    static constexpr qsizetype maxLength = 1'999'999;

    // The bracket just before `caret`, else the one just after it; none when neither is one.
    static std::optional<BracketMatch> at(QStringView text, qsizetype caret);

    friend bool operator==(const BracketMatch&, const BracketMatch&) = default;
};
