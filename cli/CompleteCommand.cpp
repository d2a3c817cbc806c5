/*
 * Prints, as one JSON array, the completions for one position in a file. The offset is checked for
 * form before the file is read and against the text's length afterwards, since only then is the
 * length known. The language openSource settles on supplies the editing rules for the lookup.
 */
#include "cli/Command.h"
#include "syntax/Language.h"
#include "text/EditingRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace {
extern const CliCommand completeCommand;

int complete(const Cli::Arguments& args) {
    const std::optional<QString> offsetArg = args.value(QStringLiteral("--at"));
    if (!offsetArg)
        return Cli::usageError(completeCommand, QStringLiteral("--at OFFSET is required"));
    bool isNumber = false;
    const qlonglong offset = offsetArg->toLongLong(&isNumber);
    // Text such as "abc" leaves isNumber false, while "-1" is a number and needs the second test.
    if (!isNumber || offset < 0)
        return Cli::usageError(completeCommand,
                               QStringLiteral("OFFSET must be a UTF-16 offset (0 or more), not \"%1\"").arg(*offsetArg));

    const auto source = Cli::openSource(completeCommand, args, args.operands().first());
    // An int means openSource has already printed its message, so it is just passed on as the exit
    // code.
    if (const int* exit = std::get_if<int>(&source))
        return *exit;
    const Cli::Source& file = std::get<Cli::Source>(source);
    // An offset equal to the length is allowed, as a fragment may end where the text does: with 5
    // units, 5 passes and 6 is refused.
    if (offset > file.text.size())
        return Cli::usageError(completeCommand, QStringLiteral("OFFSET %1 is beyond the end of the text (%2 UTF-16 units)")
                                                    .arg(offset)
                                                    .arg(file.text.size()));
    const QStringList candidates = EditingRules::completionsAt(file.text, offset, file.language.editing());
    Cli::out(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(candidates)).toJson(QJsonDocument::Compact)) +
             QLatin1Char('\n'));
    return 0;
}

const CliCommand completeCommand({"complete", "complete [--language ID] --at OFFSET FILE",
                                  "Prints the completion candidates the editor offers for the word fragment that ends at\n"
                                  "OFFSET (in UTF-16 units): document words and the language's keywords.",
                                  {Cli::languageOption, {QStringLiteral("--at"), QStringLiteral("a value")}},
                                  {"FILE"}},
                                 complete);
} // namespace
