/*
 * Compiles a find query, runs it over a whole text and builds the replaced text. A failed compile
 * or a search that gives up comes back as an error value instead of a partial result. Replacing
 * works in two stages: the replacement strings are all formed first, then spliced between the
 * stretches of text that no match covers.
 */
#include "text/SearchPattern.h"


UserError SearchPattern::invalid() {
    return {QStringLiteral("Invalid regular expression")};
}

Result<SearchPattern> SearchPattern::make(const QString& query, bool regex, bool caseSensitive) {
    Regex::Options options;
    options.caseInsensitive = !caseSensitive;
    // As a literal, a.b must find only those three characters; unescaped, its dot would also
    // accept axb.
    Result<Regex> compiled = Regex::compile(regex ? query : Regex::escapedPattern(query), options);
    if (!compiled.ok())
        return invalid();
    return SearchPattern{compiled.value(), regex};
}

UserError SearchPattern::tooComplex() {
    return {QStringLiteral("The regular expression is too complex")};
}

Result<QList<Regex::Match>> SearchPattern::matches(const QString& text) const {
    std::optional<QList<Regex::Match>> found = expression.allMatches(text, Regex::searchTimeLimit(text.size()));
    if (!found)
        return tooComplex();
    return std::move(*found);
}

QString SearchPattern::replacement(const QString& text, const Regex::Match& match,
                                   const QString& replacementTemplate) const {
    return regex ? expression.expandTemplate(text, match, replacementTemplate) : replacementTemplate;
}

QStringList SearchPattern::replacements(const QString& text, const QList<Regex::Match>& found,
                                        const QString& replacementTemplate) const {
    QStringList result;
    result.reserve(found.size());
    for (const Regex::Match& match : found)
        result.append(replacement(text, match, replacementTemplate));
    return result;
}

Result<QString> SearchPattern::replacedAll(const QString& text, const QString& replacementTemplate,
                                           qsizetype* count) const {
    const Result<QList<Regex::Match>> found = matches(text);
    if (!found)
        return found.error();
    // Written only after a successful search, so on an error the caller's variable keeps its old
    // value.
    if (count)
        *count = found->size();
    return replacedAll(text, found.value(), replacementTemplate);
}

QString SearchPattern::replacedAll(const QString& text, const QList<Regex::Match>& found,
                                   const QString& replacementTemplate) const {
    if (found.isEmpty())
        return text;
    const QStringList replacements = this->replacements(text, found, replacementTemplate);
    qsizetype size = text.size();
    // A shorter replacement adds a negative amount: 10 units with two 3-unit matches replaced by 1
    // unit each give 10 - 2 - 2 = 6.
    for (qsizetype i = 0; i < found.size(); ++i)
        size += replacements[i].size() - found[i].range().length;
    // Built front to back in one buffer of the final size: replacing in place would move the
    // tail once per match, quadratic for many matches in a long text. The result is the same as
    // replacing from the last match to the first, each replacement formed against the unchanged text.
    QString result;
    result.reserve(size);
    const QStringView whole(text);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const TextRange range = found[i].range();
        // Needs matches in ascending order without overlap, or the length here would go negative.
        // An empty match ends at its own location, so its replacement is inserted and no text is
        // dropped.
        result += whole.sliced(copied, range.location - copied);
        result += replacements[i];
        copied = range.end();
    }
    result += whole.sliced(copied);
    return result;
}
