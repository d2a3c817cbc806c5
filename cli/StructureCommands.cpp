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

struct Request {
    Language language;
    QString text;
    bool all = false;
    qsizetype line = -1; // 1-based, for project --line
};

// Built-in and imported languages alike, as the Syntax menu offers them.
// Parses [--language ID] FILE, and for `project` also --all or --line N, then reads the file.
// Returns the exit code when the request cannot go on.
std::optional<int> parse(const CliCommand& command, const QStringList& args, bool projecting, Request& request) {
    std::optional<QString> languageID;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--language")) {
            if (i + 1 >= args.size())
                return Cli::usageError(command, QStringLiteral("--language needs an id"));
            languageID = args[++i];
        } else if (projecting && arg == QLatin1String("--all")) {
            request.all = true;
        } else if (projecting && arg == QLatin1String("--line")) {
            bool ok = false;
            request.line = i + 1 < args.size() ? args[++i].toLongLong(&ok) : 0;
            if (!ok || request.line < 1)
                return Cli::usageError(command, QStringLiteral("--line needs a line number from 1"));
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Cli::usageError(command, QStringLiteral("unknown option ") + arg);
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 1)
        return Cli::usageError(command, files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("one file only"));
    if (projecting && request.all == (request.line > 0))
        return Cli::usageError(command, QStringLiteral("give either --all or --line N"));
    std::optional<Language> language;
    if (languageID) {
        language = Cli::languageWithID(*languageID);
        if (!language)
            return Cli::usageError(command, QStringLiteral("unknown language \"%1\" ('kelpad-cli languages' lists them)")
                                                .arg(*languageID));
    }
    const Cli::Opened opened = Cli::openText(files.first());
    if (!opened.ok)
        return 1;
    request.text = opened.text;
    request.language = language ? *language : Language::detect(files.first(), opened.text);
    return std::nullopt;
}

// The spans the editor hands to the fold detectors, so braces in comments and strings are
// ignored the same way.
QList<SyntaxSpan> spansFor(const Language& language, const QString& text) {
    return SyntaxGrammar(language).spans(text);
}

void printJson(const QJsonArray& array) {
    Cli::out(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

int symbols(const CliCommand& command, const QStringList& args) {
    Request request;
    if (const std::optional<int> exit = parse(command, args, false, request))
        return *exit;
    const QList<CodeSymbol> found = CodeStructure::symbols(request.text, request.language);
    const LineIndex lines(request.text);
    QJsonArray out;
    for (const CodeSymbol& symbol : found)
        out.append(QJsonObject{{QStringLiteral("name"), symbol.name},
                               {QStringLiteral("location"), qint64(symbol.range.location)},
                               {QStringLiteral("length"), qint64(symbol.range.length)},
                               {QStringLiteral("line"), qint64(lines.line(symbol.range.location) + 1)}});
    printJson(out);
    return 0;
}

int folds(const CliCommand& command, const QStringList& args) {
    Request request;
    if (const std::optional<int> exit = parse(command, args, false, request))
        return *exit;
    QJsonArray out;
    const QList<SyntaxSpan> spans = spansFor(request.language, request.text);
    for (const FoldRegion& region : CodeStructure::folds(request.text, request.language, spans))
        out.append(QJsonArray{qint64(region.startLine), qint64(region.endLine)});
    printJson(out);
    return 0;
}

// What "Fold Current Block" (--line) and "Fold All Blocks" (--all) show, with their messages.
int project(const CliCommand& command, const QStringList& args) {
    Request request;
    if (const std::optional<int> exit = parse(command, args, true, request))
        return *exit;
    if (request.text.size() > CodeStructure::maximumLength)
        return Cli::refuse(QStringLiteral("Folding is unavailable for large files"));
    const QList<SyntaxSpan> spans = spansFor(request.language, request.text);
    QList<FoldRegion> folded = CodeStructure::folds(request.text, request.language, spans);
    if (!request.all) {
        const std::optional<FoldRegion> block = CodeStructure::innermostRegion(folded, request.line - 1);
        if (!block)
            return Cli::refuse(QStringLiteral("No foldable region at the cursor"));
        folded = {*block};
    }
    if (folded.isEmpty())
        return Cli::refuse(QStringLiteral("No foldable regions"));
    Cli::out(CodeStructure::projection(request.text, folded) + QLatin1Char('\n'));
    return 0;
}

const CliCommand symbolsCommand("symbols", "symbols [--language ID] FILE",
                                [](const QStringList& args) { return symbols(symbolsCommand, args); });
const CliCommand foldsCommand("folds", "folds [--language ID] FILE",
                              [](const QStringList& args) { return folds(foldsCommand, args); });
const CliCommand projectCommand("project", "project [--language ID] (--all | --line N) FILE",
                                [](const QStringList& args) { return project(projectCommand, args); });

} // namespace
