#pragma once

#include "syntax/Token.h"
#include "text/TextEdit.h"
#include "text/TextRange.h"

#include <QList>

// A range of a whole text tagged with the kind it is coloured as.
struct SyntaxSpan {
    TextRange range;
    Token token = Token::comment;
    friend bool operator==(const SyntaxSpan&, const SyntaxSpan&) = default;

    // The spans as they stand on the text after `edit`: spans behind it move by its change in
    // length, the parts of a span on either side of it stay, and the edited units are left
    // without a kind, so no unit takes the colour of another. Order is kept; one pass.
    static QList<SyntaxSpan> shifted(const QList<SyntaxSpan>& spans, const TextEdit& edit);
};
