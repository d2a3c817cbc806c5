#pragma once

#include "cli/Arguments.h"
#include "syntax/Language.h"
#include "text/TextFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One kelpad-cli subcommand. Each cli/*.cpp registers its subcommands with a static
// CliCommand object, so adding one never touches main.cpp. main.cpp parses the command line
// against `options` and `operands` before `run` is called, so wrong usage is reported the
// same way by every subcommand.
struct CliCommand {
    // Exit codes: 0 success, 1 refused (the editor's message on stderr), 2 wrong usage.
    using Run = std::function<int(const Cli::Arguments& args)>;

    struct Spec {
        const char* name;
        const char* usage;   // one line: "decode FILE"
        const char* summary; // one or two lines for --help: what it does
        QList<Cli::Option> options;
        // The operands' names in order ("FILE"), and how many of them may be left out from
        // the end (an optional PATH).
        QStringList operands;
        int optionalOperands = 0;
    };

    CliCommand(Spec spec, Run run);

    QString name;
    QString usage;
    QString summary;
    QList<Cli::Option> options;
    QStringList operands;
    int optionalOperands = 0;
    Run run;

    // What is wrong with this many operands, or nothing when the count fits.
    std::optional<QString> operandProblem(qsizetype given) const;

    static const QList<const CliCommand*>& all();
};

namespace Cli {
// Writes UTF-8 text to stdout / stderr (no newline added).
void out(const QString& text);
void err(const QString& text);
// Prints the refusal message on stderr and returns 1.
int refuse(const QString& message);
// Prints "usage: kelpad-cli <usage>" and a hint on stderr and returns 2.
int usageError(const CliCommand& command, const QString& problem);
// Reads and decodes a file the way the editor opens it; on failure prints the editor's
// message ("Couldn't open NAME" and the reason) and gives no text.
struct Opened {
    bool ok = false;
    QString text;
    TextFile file; // with the newline style and mark it was read with
};
Opened openText(const QString& path);
// The language of the menu (built-in, imported or plain) with exactly this id, for --language.
std::optional<Language> languageWithID(const QString& id);

// The --language option every subcommand that works on a language accepts.
inline const Option languageOption{QStringLiteral("--language"), QStringLiteral("an id")};

// A FILE operand read as the editor opens it, in the language --language names or else the
// one detected from its name and text, as when the editor opens it.
struct Source {
    QString path;
    QString text;
    Language language;
};
// Checks --language first, then reads the file; on failure the exit code, with the message
// already printed.
std::variant<Source, int> openSource(const CliCommand& command, const Arguments& args, const QString& path);
} // namespace Cli
