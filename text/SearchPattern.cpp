#include "text/SearchPattern.h"

UserError SearchPattern::invalid() { return {QStringLiteral("Invalid regular expression")}; }

Result<SearchPattern> SearchPattern::make(const QString& query, bool regex, bool caseSensitive) {
    Regex::Options options;
    options.caseInsensitive = !caseSensitive;
    Result<Regex> compiled = Regex::compile(regex ? query : Regex::escapedPattern(query), options);
    if (!compiled.ok())
        return invalid();
    return SearchPattern{compiled.value(), regex};
}

QList<Regex::Match> SearchPattern::matches(const QString& text) const { return expression.matches(text); }

QString SearchPattern::replacement(const QString& text, const Regex::Match& match, const QString& replacementTemplate) const {
    return regex ? expression.expandTemplate(text, match, replacementTemplate) : replacementTemplate;
}

QString SearchPattern::replacedAll(const QString& text, const QString& replacementTemplate, qsizetype* count) const {
    const QList<Regex::Match> found = matches(text);
    QString result = text;
    // Last to first, so the ranges of the earlier matches stay valid in the copy.
    for (auto match = found.crbegin(); match != found.crend(); ++match)
        result.replace(match->range().location, match->range().length, replacement(text, *match, replacementTemplate));
    if (count)
        *count = found.size();
    return result;
}
