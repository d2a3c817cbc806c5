/*
 * Prints the outline, the fold regions or the folded preview of a file. The three functions share
 * a path: openSource gives text and language or an exit code, CodeStructure computes the result,
 * and it is printed. They differ in how they treat spans: symbols passes none, folds computes them
 * up front, and project hands over a function that does so on demand. Line numbers differ as well:
 * symbols and --line count from 1, folds from 0.
 */
#include "cli/Command.h"
#include "structure/CodeStructure.h"
#include "syntax/Language.h"
#include "syntax/SyntaxGrammar.h"
#include "text/LineIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

void printJson(const QJsonArray& array) {
    Cli::out(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

// Declared ahead because each function names its command when it reports wrong usage, while the
// definitions below need the functions.
extern const CliCommand symbolsCommand;
extern const CliCommand foldsCommand;
extern const CliCommand projectCommand;

int symbols(const Cli::Arguments& args) {
    const auto source = Cli::openSource(symbolsCommand, args, args.operands().first());
    if (const int* exit = std::get_if<int>(&source))
        return *exit;
    const Cli::Source& file = std::get<Cli::Source>(source);
    const QList<CodeSymbol> found = CodeStructure::symbols(file.text, file.language);
    // Built once for the whole text, then asked for the line of each symbol.
    const LineIndex lines(file.text);
    QJsonArray out;
    for (const CodeSymbol& symbol : found)
        out.append(QJsonObject{{QStringLiteral("name"), symbol.name},
                               {QStringLiteral("location"), qint64(symbol.range.location)},
                               {QStringLiteral("length"), qint64(symbol.range.length)},
                               {QStringLiteral("line"), qint64(lines.line(symbol.range.location) + 1)}});
    printJson(out);
    return 0;
}

int folds(const Cli::Arguments& args) {
    const auto source = Cli::openSource(foldsCommand, args, args.operands().first());
    if (const int* exit = std::get_if<int>(&source))
        return *exit;
    const Cli::Source& file = std::get<Cli::Source>(source);
    // Stays empty for a text over the limit, so the command still prints "[]" and succeeds. A text
    // exactly at the limit is still folded.
    QJsonArray out;
    // An over-long text has no regions; its spans would take seconds to compute for nothing.
    if (file.text.size() <= CodeStructure::maximumLength) {
        // The spans the editor hands to the fold detectors, so braces in comments and strings
        // are ignored the same way.
        const QList<SyntaxSpan> spans = SyntaxGrammar(file.language).spans(file.text);
        for (const FoldRegion& region : CodeStructure::folds(file.text, file.language, spans))
            out.append(QJsonArray{qint64(region.startLine), qint64(region.endLine)});
    }
    printJson(out);
    return 0;
}

// What "Fold Current Block" (--line) and "Fold All Blocks" (--all) show, with their messages.
int project(const Cli::Arguments& args) {
    const bool all = args.has(QStringLiteral("--all"));
    const std::optional<QString> lineArg = args.value(QStringLiteral("--line"));
    // True when both options are given or neither is, which are the two wrong cases.
    if (all == lineArg.has_value())
        return Cli::usageError(projectCommand, QStringLiteral("give either --all or --line N"));
    bool isNumber = false;
    // isNumber stays false with --all, so the check below looks at it only when --line was given.
    const qsizetype line = lineArg ? lineArg->toLongLong(&isNumber) : 0;
    if (lineArg && (!isNumber || line < 1))
        return Cli::usageError(projectCommand, QStringLiteral("--line needs a line number from 1"));

    const auto source = Cli::openSource(projectCommand, args, args.operands().first());
    if (const int* exit = std::get_if<int>(&source))
        return *exit;
    const Cli::Source& file = std::get<Cli::Source>(source);
    const SyntaxGrammar grammar(file.language);
    const Result<FoldedPreview> preview = CodeStructure::foldedPreview(
        file.text, file.language, [&] { return grammar.spans(file.text); },
        all ? std::nullopt : std::optional<qsizetype>(line - 1));
    // Without a preview the message goes to stderr and stdout stays empty.
    if (!preview)
        return Cli::refuse(preview.error().description);
    Cli::out(preview->text + QLatin1Char('\n'));
    return 0;
}

const CliCommand symbolsCommand({"symbols", "symbols [--language ID] FILE",
                                 "Prints the outline of FILE that Go to Symbol offers, sorted by location (line is 1-based).",
                                 {Cli::languageOption}, {"FILE"}},
                                symbols);
const CliCommand foldsCommand({"folds", "folds [--language ID] FILE",
                               "Prints the fold regions of FILE as [startLine, endLine] (0-based), enclosing regions first;\n"
                               "none for a text longer than 2,000,000 UTF-16 units.",
                               {Cli::languageOption}, {"FILE"}},
                              folds);
const CliCommand projectCommand({"project", "project [--language ID] (--all | --line N) FILE",
                                 "Prints the folded preview of FILE with every block folded (--all) or the innermost\n"
                                 "block around line N (1-based), or the message the editor shows instead.",
                                 {Cli::languageOption,
                                  {QStringLiteral("--all"), QString()},
                                  {QStringLiteral("--line"), QStringLiteral("a line number from 1")}},
                                 {"FILE"}},
                                project);

} // namespace
