/*
 * Searches one file for a pattern and prints either the match ranges or the text with
 * replacements; the file itself is not written. The pattern is built before the file is opened, so
 * a bad one is reported without reading anything.
 */
#include "cli/Command.h"
#include "text/SearchPattern.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace {
extern const CliCommand findCommand;

int find(const Cli::Arguments& args) {
    const QString& patternText = args.operands()[0];
    const QString& path = args.operands()[1];
    // An empty argument still counts as an operand, so the count check in main() lets it through.
    if (patternText.isEmpty())
        return Cli::usageError(findCommand, QStringLiteral("PATTERN is empty"));

    const Result<SearchPattern> pattern =
        SearchPattern::make(patternText, args.has(QStringLiteral("--regex")), args.has(QStringLiteral("--case")));
    if (!pattern.ok())
        return Cli::refuse(pattern.error().description);
    const Cli::Opened opened = Cli::openText(path);
    if (!opened.ok)
        return 1;

    // Presence decides, not content: "--replace=" gives an empty template and still takes this
    // branch. The result goes out with no newline added.
    if (const std::optional<QString> replacementTemplate = args.value(QStringLiteral("--replace"))) {
        Cli::out(pattern->replacedAll(opened.text, *replacementTemplate));
        return 0;
    }
    QJsonArray ranges;
    // With no match the array stays empty, and "[]" is printed with exit code 0.
    for (const Regex::Match& match : pattern->matches(opened.text))
        ranges.append(QJsonArray{match.range().location, match.range().length});
    Cli::out(QString::fromUtf8(QJsonDocument(ranges).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    return 0;
}

const CliCommand findCommand({"find", "find [--regex] [--case] [--replace TEMPLATE] PATTERN FILE",
                              "Prints the ranges of FILE that PATTERN matches as [location, length], or with --replace\n"
                              "the whole text with every match replaced, as Find and Replace All do.",
                              {{QStringLiteral("--regex"), QString()},
                               {QStringLiteral("--case"), QString()},
                               {QStringLiteral("--replace"), QStringLiteral("a template")}},
                              {"PATTERN", "FILE"}},
                             find);
} // namespace
