#pragma once

#include "syntax/SyntaxSpan.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// One element of what the highlighting script returns, decoded from JavaScript, and the rules
// that decide whether it becomes a span. The script is data outside the program, so every
// element is checked, whichever form it came in.
struct ScriptToken {
    // A JavaScript value as far as the rules look at it: a number, a string, or anything else.
    using Value = std::variant<std::monostate, double, QString>;
    QList<Value> values;

    // The span of an element [start, length, "kind"], or none when any rule rejects it.
    static std::optional<SyntaxSpan> span(const ScriptToken& element, qsizetype textLength);
    // The same rules for one triple of the flat form, whose kind is an index into Tokens::all.
    static std::optional<SyntaxSpan> span(double start, double length, int kindIndex, qsizetype textLength);
};
