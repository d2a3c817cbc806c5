/*
 * Prints a file's coloured spans as one line of JSON, built as a string while looping over what
 * SyntaxGrammar returns for the language openSource chose.
 */
#include "cli/Command.h"
#include "syntax/Language.h"
#include "syntax/SyntaxGrammar.h"

namespace {
extern const CliCommand spansCommand;

int spans(const Cli::Arguments& args) {
    const auto source = Cli::openSource(spansCommand, args, args.operands().first());
    if (const int* exit = std::get_if<int>(&source))
        return *exit;
    const Cli::Source& file = std::get<Cli::Source>(source);

    // Written by hand: QJsonDocument would build a tree of a million values for a large file.
    QString out;
    out.reserve(64 * 1024);
    out += QLatin1Char('[');
    bool first = true;
    for (const SyntaxSpan& span : SyntaxGrammar(file.language).spans(file.text)) {
        // The comma goes before each element but the first, so none trails the last, and a file
        // with no spans gives "[]".
        if (!first)
            out += QLatin1Char(',');
        first = false;
        // A span at 0 of length 5 named keyword becomes [0,5,"keyword"]. The name isn't escaped,
        // so it must hold no quote or backslash.
        out += QStringLiteral("[%1,%2,\"%3\"]").arg(span.range.location).arg(span.range.length).arg(Tokens::name(span.token));
    }
    out += QStringLiteral("]\n");
    Cli::out(out);
    return 0;
}

const CliCommand spansCommand({"spans", "spans [--language ID] FILE",
                               "Prints the coloured spans of FILE as [location, length, kind] in the editor's order\n"
                               "(UTF-16 units; kinds comment, string, keyword, number, markup, function, type, operator, variable).",
                               {Cli::languageOption}, {"FILE"}},
                              spans);
} // namespace
