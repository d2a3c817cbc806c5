#pragma once

#include <QString>
#include <array>
#include <optional>

// The nine token kinds, in their fixed order.
enum class Token { comment, string, keyword, number, markup, function, type, op, variable };

namespace Tokens {
inline constexpr std::array<Token, 9> allCases{Token::comment, Token::string,   Token::keyword,
                                               Token::number,  Token::markup,   Token::function,
                                               Token::type,    Token::op,       Token::variable};
// "comment", "string", … "operator", "variable".
QString rawValue(Token token);
// Exactly the nine names, case-sensitive; anything else gives no kind.
std::optional<Token> fromRawValue(const QString& name);
} // namespace Tokens
