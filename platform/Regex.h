#pragma once

#include "platform/Result.h"
#include "platform/TextRange.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// An ICU regular expression searched directly over a QString's UTF-16 buffer (no copy).
// Compiled once, immutable and cheap to copy; every search makes its own matcher.
class Regex {
public:
    struct Options {
        bool caseInsensitive = false;
        bool multiline = false; // ^ and $ at line boundaries
        bool dotAll = false;
        // ICU's match time limit in its own steps (0 = none); a search that hits it ends
        // as if nothing more matched, so a hostile text cannot freeze the caller.
        int timeLimit = 0;
    };

    // One match: groups[0] is the whole match, groups[k] capture group k; a group that took
    // no part in the match has location -1.
    struct Match {
        QList<TextRange> groups;
        TextRange range() const { return groups.value(0); }
        bool participated(int group) const { return group < groups.size() && groups[group].location >= 0; }
    };

    // The compiled pattern, or the error ICU reported (its description names the offset).
    static Result<Regex> compile(const QString& pattern, Options options);
    static Result<Regex> compile(const QString& pattern) { return compile(pattern, Options{}); }

    // A backslash before every character that has a meaning in pattern syntax (white space as
    // \x{..}), so the text matches itself literally, also in free-spacing mode.
    static QString escapedPattern(const QString& literal);
    // Escapes '$' and '\' so the text stands for itself in a replacement template.
    static QString escapedTemplate(const QString& literal);

    QString pattern() const;
    int groupCount() const;

    // The first match starting at or after `from`; the text before `from` still counts for
    // anchors, \b and look-behind.
    std::optional<Match> firstMatch(const QString& text, qsizetype from = 0) const;
    // Searches only inside `range`, whose bounds act as the text's start and end.
    std::optional<Match> firstMatch(const QString& text, TextRange range) const;
    // All non-overlapping matches, left to right, within `range` (whole text by default); after
    // an empty match the search goes on one character later.
    QList<Match> matches(const QString& text) const;
    QList<Match> matches(const QString& text, TextRange range) const;
    bool hasMatch(const QString& text) const { return firstMatch(text).has_value(); }

    // Expands a replacement template for one match: `$n` is group n (the longest existing group
    // number of up to two digits; a missing or non-participating group gives nothing), and a
    // backslash makes the next character literal.
    QString expandTemplate(const QString& text, const Match& match, const QString& replacementTemplate) const;
    // Every match replaced by its expanded template, in one pass.
    QString replaceAll(const QString& text, const QString& replacementTemplate, int* count = nullptr) const;

private:
    struct Compiled;
    explicit Regex(std::shared_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}
    std::shared_ptr<Compiled> compiled_;
};
