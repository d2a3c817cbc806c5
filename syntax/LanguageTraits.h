#pragma once

#include "platform/Result.h"

#include <QJsonObject>

// What one language does differently from the others, kept as data beside it: in the built-in
// catalogue and in imported definitions, under the same optional keys. Absent keys give the
// defaults below, which are what a language without traits does.
struct LanguageTraits {
    // The outline's pattern set.
    enum class Outline { declarations, headings, tags, sql };

    bool indentAfterColon = false;
    bool hardTabs = false;
    bool caseInsensitive = false;
    // Fold detectors: "{" to "}" outside comments and strings, deeper-indented runs of lines,
    // Markdown sections.
    bool foldsBraces = true;
    bool foldsIndentation = false;
    bool foldsHeadings = false;
    Outline outline = Outline::declarations;

    friend bool operator==(const LanguageTraits&, const LanguageTraits&) = default;

    // The traits under the keys "indentAfterColon", "hardTabs", "caseInsensitive" (true or
    // false), "folding" (an array of "braces", "indentation", "headings") and "outline"
    // ("declarations", "headings", "tags" or "sql"); null counts as absent. The error names the
    // key and what it must be.
    static Result<LanguageTraits> fromJson(const QJsonObject& object);
    // Writes the keys whose value differs from the default.
    void writeJson(QJsonObject& object) const;
};
