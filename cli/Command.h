#pragma once

#include "syntax/Language.h"
#include "text/TextFile.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One kelpad-cli subcommand. Each cli/*.cpp registers its subcommands with a static
// CliCommand object, so adding one never touches main.cpp.
struct CliCommand {
    // Exit codes: 0 success, 1 refused (the editor's message on stderr), 2 wrong usage.
    using Run = std::function<int(const QStringList& args)>;

    CliCommand(const char* name, const char* usage, Run run);

    QString name;
    QString usage; // one line: "decode FILE"
    Run run;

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
// Opens a file through OpenedFile, as the editor does; on failure prints the editor's message
// ("Couldn't open NAME" and the reason) and gives no text.
struct Opened {
    bool ok = false;
    QString text;
    TextFile file; // with the newline style and mark it was read with
};
Opened openText(const QString& path);
// The language of the menu (built-in, imported or plain) with exactly this id, for --language.
std::optional<Language> languageWithID(const QString& id);
} // namespace Cli
