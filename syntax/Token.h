#pragma once

#include <QString>
#include <array>
#include <optional>

// The nine token kinds, in their fixed order.
enum class Token { comment, string, keyword, number, markup, function, type, op, variable };

namespace Tokens {
// Every kind in that order.
inline constexpr std::array<Token, 9> all{Token::comment, Token::string, Token::keyword,
                                          Token::number,  Token::markup, Token::function,
                                          Token::type,    Token::op,     Token::variable};
// The kind's name as the script, the preference keys and kelpad-cli write it: "comment",
// "string", … "operator", "variable".
QString name(Token token);
// Exactly the nine names, case-sensitive; anything else gives no kind.
std::optional<Token> fromName(const QString& name);
} // namespace Tokens
