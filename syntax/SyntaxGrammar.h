#pragma once

#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"

#include <QList>
#include <QString>

class PrismEngine;

// The coloured spans of a whole text in one language: none for plain text, one combined
// regular expression for an imported language, the highlighting script for the catalogue's.
struct SyntaxGrammar {
    Language language;

    explicit SyntaxGrammar(Language grammarLanguage) : language(std::move(grammarLanguage)) {}

    // Always the whole text; empty when nothing applies or anything fails. Catalogue languages
    // are tokenised by `engine`, the process's shared one when none is given (made on first use,
    // so plain and imported languages never start it).
    QList<SyntaxSpan> spans(const QString& text, PrismEngine* engine = nullptr) const;

    // The stored definition an imported language names, read anew on every call; none for
    // other languages or when it was removed.
    static std::optional<CustomLanguage> definitionOf(const Language& language);

    // The imported language's expression, capture group k belonging to kinds[k - 1]; each
    // alternative also on its own, without its group.
    struct Expression {
        QString pattern;
        QList<Token> kinds;
        QStringList alternatives;
    };
    static Expression expression(const CustomLanguage& definition);
    // Longest first, in user-perceived characters, ties in definition order: alternation then
    // prefers std::move over std.
    static QStringList keywordsInOrder(const QStringList& keywords);
    // Any of these keywords, tried in the given order, as a whole word: neither preceded nor
    // followed by a letter, a number or an underscore.
    static QString keywordAlternative(const QStringList& orderedKeywords);
    // Spans of an imported definition: leftmost matches of its expression, in text order, found
    // in one pass (CustomSpans).
    static QList<SyntaxSpan> customSpans(const CustomLanguage& definition, const QString& text);
};
