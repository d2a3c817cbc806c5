/*
 * Picks the bracket touching the caret, then walks away from it, forwards or backwards, until the
 * nesting depth returns to zero.
 */
#include "main/BracketMatch.h"

namespace {
// The partner of a bracket and the direction its scan runs; 0 for any other unit.
struct Pair {
    char16_t partner = 0;
    int step = 0;
};

// A zero step doubles as "not a bracket"; at() must reject it, since its scan would never advance.
Pair pairOf(char16_t unit) {
    switch (unit) {
    case u'(': return {u')', 1};
    case u'[': return {u']', 1};
    case u'{': return {u'}', 1};
    case u')': return {u'(', -1};
    case u']': return {u'[', -1};
    case u'}': return {u'{', -1};
    default: return {};
    }
}
} // namespace

std::optional<BracketMatch> BracketMatch::at(QStringView text, qsizetype caret) {
    if (text.isEmpty() || text.size() > maxLength)
        return std::nullopt;
    qsizetype position = -1;
    // The bounds are tested before indexing, so a caret at 0 or past the end is harmless.
    if (caret - 1 >= 0 && caret - 1 < text.size() && pairOf(text[caret - 1].unicode()).step != 0)
        position = caret - 1;
    else if (caret >= 0 && caret < text.size() && pairOf(text[caret].unicode()).step != 0)
        position = caret;
    if (position < 0)
        return std::nullopt;

    const char16_t self = text[position].unicode();
    const Pair pair = pairOf(self);
    BracketMatch result{position, std::nullopt};
    int depth = 1;
    // Only this bracket's own kind counts: in "([)]" the "(" at 0 pairs with 2. Running off either
    // end leaves match empty.
    for (qsizetype i = position + pair.step; i >= 0 && i < text.size(); i += pair.step) {
        const char16_t unit = text[i].unicode();
        if (unit == self)
            ++depth;
        else if (unit == pair.partner && --depth == 0) {
            result.match = i;
            break;
        }
    }
    return result;
}
