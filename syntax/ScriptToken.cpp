/*
 * Turns both forms of script output into spans by resolving the kind first, by name or by index,
 * and then passing the numbers through one shared range check.
 */
#include "syntax/ScriptToken.h"

#include <cmath>

namespace {
std::optional<SyntaxSpan> checked(double start, double length, Token kind, qsizetype textLength) {
    // Fractions are dropped; NaN and infinities name no position at all.
    start = std::trunc(start);
    length = std::trunc(length);
    if (!std::isfinite(start) || !std::isfinite(length))
        return std::nullopt;
    const double limit = double(textLength);
    // Comparing with what remains after start keeps the span inside the text: with 10 characters,
    // start 8 allows length 2 but not 3. This comes before the casts, since converting an
    // out-of-range double to an integer is undefined.
    if (start < 0 || length < 1 || start > limit || length > limit - start)
        return std::nullopt;
    return SyntaxSpan{{qsizetype(start), qsizetype(length)}, kind};
}
} // namespace

std::optional<SyntaxSpan> ScriptToken::span(const ScriptToken& element, qsizetype textLength) {
    if (element.values.size() != 3)
        return std::nullopt;
    const double* start = std::get_if<double>(&element.values[0]);
    const double* length = std::get_if<double>(&element.values[1]);
    const QString* name = std::get_if<QString>(&element.values[2]);
    if (!start || !length || !name)
        return std::nullopt;
    const std::optional<Token> kind = Tokens::fromName(*name);
    if (!kind)
        return std::nullopt;
    return checked(*start, *length, *kind, textLength);
}

std::optional<SyntaxSpan> ScriptToken::span(double start, double length, int kindIndex, qsizetype textLength) {
    // Checked while still signed, because a negative index would become a huge size_t.
    if (kindIndex < 0 || kindIndex >= int(Tokens::all.size()))
        return std::nullopt;
    return checked(start, length, Tokens::all[size_t(kindIndex)], textLength);
}
