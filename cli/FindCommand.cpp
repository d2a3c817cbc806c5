#include "cli/Command.h"
#include "text/SearchPattern.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace {
int find(const CliCommand& command, const QStringList& args) {
    bool regex = false;
    bool caseSensitive = false;
    std::optional<QString> replacementTemplate;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--regex")) {
            regex = true;
        } else if (arg == QLatin1String("--case")) {
            caseSensitive = true;
        } else if (arg == QLatin1String("--replace")) {
            if (i + 1 >= args.size())
                return Cli::usageError(command, QStringLiteral("--replace needs a template"));
            replacementTemplate = args[++i];
        } else if (arg == QLatin1String("--")) {
            operands += args.mid(i + 1);
            break;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Cli::usageError(command, QStringLiteral("unknown option ") + arg);
        } else {
            operands.append(arg);
        }
    }
    if (operands.size() != 2)
        return Cli::usageError(command, QStringLiteral("needs a PATTERN and a FILE"));
    if (operands.first().isEmpty())
        return Cli::usageError(command, QStringLiteral("PATTERN is empty"));

    const Result<SearchPattern> pattern = SearchPattern::make(operands.first(), regex, caseSensitive);
    if (!pattern.ok())
        return Cli::refuse(pattern.error().description);
    const Cli::Opened opened = Cli::openText(operands.last());
    if (!opened.ok)
        return 1;

    if (replacementTemplate) {
        const Result<QString> replaced = pattern->replacedAll(opened.text, *replacementTemplate);
        if (!replaced)
            return Cli::refuse(replaced.error().description);
        Cli::out(replaced.value());
        return 0;
    }
    const Result<QList<Regex::Match>> found = pattern->matches(opened.text);
    if (!found)
        return Cli::refuse(found.error().description);
    QJsonArray ranges;
    for (const Regex::Match& match : found.value())
        ranges.append(QJsonArray{match.range().location, match.range().length});
    Cli::out(QString::fromUtf8(QJsonDocument(ranges).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    return 0;
}

const CliCommand cmd("find", "find [--regex] [--case] [--replace TEMPLATE] PATTERN FILE",
                     [](const QStringList& args) { return find(cmd, args); });
} // namespace
