#pragma once

#include "platform/Regex.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// A compiled find query: a literal query is escaped so that it matches itself, a regular
// expression is taken as typed (ICU syntax). Case-insensitive unless asked otherwise; no other
// options, so ^ and $ match at the ends of the whole text unless the query turns on (?m).
struct SearchPattern {
    Regex expression;
    // The query was a regular expression: replacements expand `$n` and backslash escapes.
    bool regex = false;

    // The compiled query, or "Invalid regular expression" (possible only with `regex`).
    static Result<SearchPattern> make(const QString& query, bool regex, bool caseSensitive);
    static UserError invalid();
    // "The regular expression is too complex": the search ran into its time limit.
    static UserError tooComplex();

    // Every match in the whole text, left to right, non-overlapping, empty ones included; or
    // `tooComplex` when the search ran into its limit.
    Result<QList<Regex::Match>> matches(const QString& text) const;
    // The text that replaces `match`: the expanded template for a regular expression, the
    // template unchanged (a "$2" stays "$2") for a literal query.
    QString replacement(const QString& text, const Regex::Match& match, const QString& replacementTemplate) const;
    // The replacement of each of `found`, in order, each formed against the unchanged text.
    QStringList replacements(const QString& text, const QList<Regex::Match>& found, const QString& replacementTemplate) const;
    // The text with every match replaced, each replacement formed against the unchanged text; or
    // `tooComplex`, and then nothing is replaced.
    Result<QString> replacedAll(const QString& text, const QString& replacementTemplate, qsizetype* count = nullptr) const;
    // The same with the matches already computed (`found` must be matches(text)).
    QString replacedAll(const QString& text, const QList<Regex::Match>& found, const QString& replacementTemplate) const;
};
