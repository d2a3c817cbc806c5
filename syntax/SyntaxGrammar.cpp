#include "syntax/SyntaxGrammar.h"

#include "platform/Regex.h"
#include "syntax/Graphemes.h"
#include "syntax/PrismEngine.h"

#include <algorithm>

QList<SyntaxSpan> SyntaxGrammar::spans(const QString& text) const {
    if (language == Language::plain())
        return {};
    if (language.grammar == QLatin1String("custom")) {
        const std::optional<CustomLanguage> definition = definitionOf(language);
        return definition ? customSpans(*definition, text) : QList<SyntaxSpan>();
    }
    return PrismEngine::shared().spans(language, text);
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
    if (definition.blockCommentStart && definition.blockCommentEnd)
        entries.append({Regex::escapedPattern(*definition.blockCommentStart) + QStringLiteral("[\\s\\S]*?(?:") +
                            Regex::escapedPattern(*definition.blockCommentEnd) + QStringLiteral("|$)"),
                        Token::comment});
    if (definition.lineComment)
        entries.append({Regex::escapedPattern(*definition.lineComment) + QStringLiteral("[^\\n]*"), Token::comment});
    entries.append({QStringLiteral(R"("(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')"), Token::string});
    if (!definition.keywords.isEmpty()) {
        // Longest first, so alternation prefers std::move over std; ties keep definition order.
        QList<std::pair<qsizetype, QString>> keywords;
        for (const QString& keyword : definition.keywords)
            keywords.append({Graphemes::count(keyword, keyword.size()), keyword});
        std::stable_sort(keywords.begin(), keywords.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList escaped;
        for (const auto& keyword : keywords)
            escaped.append(Regex::escapedPattern(keyword.second));
        entries.append({QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + escaped.join(QLatin1Char('|')) +
                            QStringLiteral(")(?![\\p{L}\\p{N}_])"),
                        Token::keyword});
    }
    entries.append({QStringLiteral("\\b(?:0[xX][\\da-fA-F]+|\\d+(?:\\.\\d+)?)\\b"), Token::number});

    Expression result;
    QStringList wrapped;
    for (const auto& [pattern, kind] : entries) {
        wrapped.append(QLatin1Char('(') + pattern + QLatin1Char(')'));
        result.kinds.append(kind);
    }
    result.pattern = wrapped.join(QLatin1Char('|'));
    return result;
}

QList<SyntaxSpan> SyntaxGrammar::customSpans(const CustomLanguage& definition, const QString& text) {
    const Expression built = expression(definition);
    Regex::Options options;
    options.caseInsensitive = definition.caseInsensitive.value_or(false);
    const Result<Regex> regex = Regex::compile(built.pattern, options);
    if (!regex.ok())
        return {};
    QList<SyntaxSpan> spans;
    for (const Regex::Match& match : regex->matches(text)) {
        for (qsizetype group = 1; group <= built.kinds.size(); ++group) {
            if (match.participated(int(group))) {
                spans.append({match.range(), built.kinds[group - 1]});
                break;
            }
        }
    }
    return spans;
}
