#include "cli/Command.h"
#include "syntax/Language.h"
#include "syntax/SyntaxGrammar.h"

#include <optional>

namespace {
// Built-in and imported languages alike, as the Syntax menu offers them.
int spans(const CliCommand& command, const QStringList& args) {
    std::optional<QString> languageID;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--language")) {
            if (i + 1 >= args.size())
                return Cli::usageError(command, QStringLiteral("--language needs an id"));
            languageID = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return Cli::usageError(command, QStringLiteral("unknown option ") + args[i]);
        } else {
            files.append(args[i]);
        }
    }
    if (files.size() != 1)
        return Cli::usageError(command, files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("one file only"));
    std::optional<Language> language;
    if (languageID) {
        language = Cli::languageWithID(*languageID);
        if (!language)
            return Cli::usageError(command, QStringLiteral("unknown language \"%1\" ('kelpad-cli languages' lists them)").arg(*languageID));
    }

    const Cli::Opened opened = Cli::openText(files.first());
    if (!opened.ok)
        return 1;
    if (!language)
        language = Language::detect(files.first(), opened.text);

    // Written by hand: QJsonDocument would build a tree of a million values for a large file.
    QString out;
    out.reserve(64 * 1024);
    out += QLatin1Char('[');
    bool first = true;
    for (const SyntaxSpan& span : SyntaxGrammar(*language).spans(opened.text)) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += QStringLiteral("[%1,%2,\"%3\"]").arg(span.range.location).arg(span.range.length).arg(Tokens::rawValue(span.token));
    }
    out += QStringLiteral("]\n");
    Cli::out(out);
    return 0;
}

const CliCommand cmd("spans", "spans [--language ID] FILE", [](const QStringList& args) { return spans(cmd, args); });
} // namespace
