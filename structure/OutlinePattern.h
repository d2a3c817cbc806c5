#pragma once

#include "platform/Regex.h"
#include "platform/TextRange.h"
#include "syntax/LanguageTraits.h"

#include <QList>
#include <QString>

// One pattern of the outline, with what a cheap scan needs to know to hand ICU only the lines
// where it could match. ICU pays for every line start it tries and re-walks long runs of
// whitespace or modifiers from each one, so a text of two million short lines would otherwise
// take seconds.
struct OutlinePattern {
    // ICU syntax with inline flags; capture group 1 is the name. A match in which group 1 took
    // no part only moves the search on.
    QString source;
    // For a pattern anchored at line starts: the ASCII characters its match can begin with
    // after leading spaces and tabs. Empty for an unanchored pattern.
    QLatin1StringView firstCharacters;
    // Further non-blank lines a match can run onto through white space.
    int tokenLines = 0;
    // A match begins with a declaration modifier or keyword, and a line ending in one
    // continues onto the next.
    bool chainsDeclarationWords = false;
    // A character that stands on the line where the match begins (0 for none).
    char16_t onStartLine = 0;
    // For an unanchored pattern: the character every match ends with.
    char16_t closing = 0;
    // `source` compiled once per process with the search limit below; an error skips the pattern.
    Result<Regex> regex = UserError{};

    // The pattern set of an outline family, in search order.
    static const QList<OutlinePattern>& patterns(LanguageTraits::Outline family);

    // Ranges of the text, each beginning at a line start and ending at a line end, outside of
    // which this pattern finds no name; searching them gives the names a whole-text search gives.
    QList<TextRange> searchRanges(const QString& text) const;
};
