#pragma once

#include "syntax/CustomLanguage.h"
#include "syntax/SyntaxSpan.h"

#include <QList>
#include <QString>

// The spans of an imported language in one pass over the text: exactly the leftmost matches of
// SyntaxGrammar::expression(definition), each with the kind of the first alternative that
// matched, without the expression's costs on hostile input. Searched as written, the string
// alternative rescans to the end of the line at every quote of an unclosed string (quadratic),
// and every keyword is tried in turn at every word (2,000 keywords with a long common beginning
// take seconds). Here each alternative looks for its own next match; strings are scanned once by
// hand, words are looked up, and only the winner's end is computed.
namespace CustomSpans {
QList<SyntaxSpan> of(const CustomLanguage& definition, const QString& text);
// The expression applied as written, for definitions the one-pass form does not cover (a stored
// definition with an empty delimiter or keyword, which could match nothing at all).
QList<SyntaxSpan> asWritten(const CustomLanguage& definition, const QString& text);
} // namespace CustomSpans
