#pragma once

#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"

#include <QList>
#include <QString>

// The coloured spans of a whole text in one language: none for plain text, one combined
// regular expression for an imported language, the highlighting script for the catalogue's.
struct SyntaxGrammar {
    Language language;

    explicit SyntaxGrammar(Language grammarLanguage) : language(std::move(grammarLanguage)) {}

    // Always the whole text; empty when nothing applies or anything fails.
    QList<SyntaxSpan> spans(const QString& text) const;

    // The stored definition an imported language names, read anew on every call; none for
    // other languages or when it was removed.
    static std::optional<CustomLanguage> definitionOf(const Language& language);

    // The imported language's expression, capture group k belonging to kinds[k - 1].
    struct Expression {
        QString pattern;
        QList<Token> kinds;
    };
    static Expression expression(const CustomLanguage& definition);
    // Spans of an imported definition: leftmost matches of its expression, in text order.
    static QList<SyntaxSpan> customSpans(const CustomLanguage& definition, const QString& text);
};
