#pragma once

#include "platform/TextRange.h"
#include "syntax/Token.h"

// A range of a whole text tagged with the kind it is coloured as.
struct SyntaxSpan {
    TextRange range;
    Token token = Token::comment;
    friend bool operator==(const SyntaxSpan&, const SyntaxSpan&) = default;
};
