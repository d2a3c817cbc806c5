/*
 * Translates kinds to names and back through one table indexed by the enum's value, so the table,
 * the enum and `Tokens::all` must keep the same order.
 */
#include "syntax/Token.h"

namespace {
constexpr std::array<const char*, 9> names{"comment", "string",   "keyword", "number",  "markup",
                                           "function", "type",    "operator", "variable"};
}

QString Tokens::name(Token token) { return QString::fromLatin1(names[static_cast<size_t>(token)]); }

std::optional<Token> Tokens::fromName(const QString& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (name == QLatin1String(names[i]))
            return all[i];
    return std::nullopt;
}
