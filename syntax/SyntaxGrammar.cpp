/*
 * Picks the route from a text to its coloured spans and builds the expression for imported
 * languages. Such a language is looked up by its id, and its definition then goes to CustomSpans.
 * `expression` lines up comments, strings, keywords and numbers in a fixed order, which decides
 * the kind where two could start at the same place.
 */
#include "syntax/SyntaxGrammar.h"

#include "platform/Regex.h"
#include "syntax/CustomSpans.h"
#include "text/Graphemes.h"
#include "syntax/PrismEngine.h"

#include <algorithm>

QList<SyntaxSpan> SyntaxGrammar::spans(const QString& text, PrismEngine* engine) const {
    if (language == Language::plain())
        return {};
    if (language.grammar == QLatin1String("custom")) {
        const std::optional<CustomLanguage> definition = definitionOf(language);
        return definition ? customSpans(*definition, text) : QList<SyntaxSpan>();
    }
    return (engine ? *engine : PrismEngine::shared()).spans(language, text);
}

std::optional<CustomLanguage> SyntaxGrammar::definitionOf(const Language& language) {
    if (language.grammar != QLatin1String("custom"))
        return std::nullopt;
    for (const CustomLanguage& definition : CustomLanguage::all())
        if (QStringLiteral("custom:") + definition.name == language.id)
            return definition;
    return std::nullopt;
}

SyntaxGrammar::Expression SyntaxGrammar::expression(const CustomLanguage& definition) {
    QList<std::pair<QString, Token>> entries;
    // Stands before the line comment, so with the marks `--[[` and `--` a text at `--[[` is tried
    // as a block first. `|$` still gives a match when the closing mark never comes.
    if (definition.blockCommentStart && definition.blockCommentEnd)
        entries.append({Regex::escapedPattern(*definition.blockCommentStart) + QStringLiteral("[\\s\\S]*?(?:") +
                            Regex::escapedPattern(*definition.blockCommentEnd) + QStringLiteral("|$)"),
                        Token::comment});
    if (definition.lineComment)
        entries.append({Regex::escapedPattern(*definition.lineComment) + QStringLiteral("[^\\n]*"), Token::comment});
    // A backslash takes the next character with it, so `"a\"b"` is one string; a quote left open
    // on its line starts no string.
    entries.append({QStringLiteral(R"("(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')"), Token::string});
    // An empty list would give an alternative that matches without taking a character.
    if (!definition.keywords.isEmpty())
        entries.append({keywordAlternative(keywordsInOrder(definition.keywords)), Token::keyword});
    entries.append({QStringLiteral("\\b(?:0[xX][\\da-fA-F]+|\\d+(?:\\.\\d+)?)\\b"), Token::number});

    Expression result;
    QStringList wrapped;
    for (const auto& [pattern, kind] : entries) {
        // The groups inside the patterns are non-capturing, so entry k keeps group number k; a
        // plain group in one of them would shift the later kinds.
        wrapped.append(QLatin1Char('(') + pattern + QLatin1Char(')'));
        result.alternatives.append(pattern);
        result.kinds.append(kind);
    }
    result.pattern = wrapped.join(QLatin1Char('|'));
    return result;
}

QStringList SyntaxGrammar::keywordsInOrder(const QStringList& keywords) {
    QList<std::pair<qsizetype, QString>> counted;
    for (const QString& keyword : keywords)
        counted.append({Graphemes::count(keyword, keyword.size()), keyword});
    std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList ordered;
    for (const auto& keyword : counted)
        ordered.append(keyword.second);
    return ordered;
}

QString SyntaxGrammar::keywordAlternative(const QStringList& orderedKeywords) {
    QStringList escaped;
    for (const QString& keyword : orderedKeywords)
        escaped.append(Regex::escapedPattern(keyword));
    // Lookarounds instead of `\b`, which would fail behind a keyword such as `c++` followed by a
    // space.
    return QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + escaped.join(QLatin1Char('|')) +
           QStringLiteral(")(?![\\p{L}\\p{N}_])");
}

QList<SyntaxSpan> SyntaxGrammar::customSpans(const CustomLanguage& definition, const QString& text) {
    return CustomSpans::of(definition, text);
}
