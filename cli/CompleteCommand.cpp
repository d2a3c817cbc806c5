#include "cli/Command.h"
#include "syntax/Language.h"
#include "text/EditingRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace {
int complete(const CliCommand& command, const QStringList& args) {
    std::optional<QString> languageID;
    std::optional<QString> offsetArg;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--language") || arg == QLatin1String("--at")) {
            if (i + 1 >= args.size())
                return Cli::usageError(command, arg + QStringLiteral(" needs a value"));
            (arg == QLatin1String("--language") ? languageID : offsetArg) = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Cli::usageError(command, QStringLiteral("unknown option ") + arg);
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 1)
        return Cli::usageError(command, files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("one file only"));
    if (!offsetArg)
        return Cli::usageError(command, QStringLiteral("--at OFFSET is required"));
    bool isNumber = false;
    const qlonglong offset = offsetArg->toLongLong(&isNumber);
    if (!isNumber || offset < 0)
        return Cli::usageError(command, QStringLiteral("OFFSET must be a UTF-16 offset (0 or more), not \"%1\"").arg(*offsetArg));
    std::optional<Language> language;
    if (languageID) {
        language = Cli::languageWithID(*languageID);
        if (!language)
            return Cli::usageError(command, QStringLiteral("unknown language \"%1\" ('kelpad-cli languages' lists them)").arg(*languageID));
    }

    const Cli::Opened opened = Cli::openText(files.first());
    if (!opened.ok)
        return 1;
    if (offset > opened.text.size())
        return Cli::usageError(command, QStringLiteral("OFFSET %1 is beyond the end of the text (%2 UTF-16 units)")
                                            .arg(offset)
                                            .arg(opened.text.size()));
    if (!language)
        language = Language::detect(files.first(), opened.text);

    const QStringList candidates = EditingRules::completionsAt(opened.text, offset, *language);
    Cli::out(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(candidates)).toJson(QJsonDocument::Compact)) +
             QLatin1Char('\n'));
    return 0;
}

const CliCommand cmd("complete", "complete [--language ID] --at OFFSET FILE",
                     [](const QStringList& args) { return complete(cmd, args); });
} // namespace
