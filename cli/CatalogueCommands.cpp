/*
 * Lists, detects, installs and removes languages through four commands, each a static object whose
 * constructor registers it. The lambdas hold no state: they take the parsed arguments, ask
 * Language or CustomLanguage for the result and return the exit code. Results are printed as one
 * line of JSON, while removal prints nothing. main() has checked the operand count by then, so the
 * import lambda calls first() without a test.
 */
#include "cli/Command.h"
#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The catalogue and the imported definitions: list, detect, import, remove.
namespace {
// Compact JSON has no raw line breaks, since those in strings are escaped, so one line is one
// document.
void printJson(const QJsonDocument& document) {
    Cli::out(QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

QJsonObject idAndName(const Language& language) {
    return QJsonObject{{QStringLiteral("id"), language.id}, {QStringLiteral("name"), language.name}};
}

// The six catalogue keys, and the traits that differ from the defaults.
QJsonObject toJson(const Language& language) {
    QJsonObject object{{QStringLiteral("id"), language.id},
                       {QStringLiteral("name"), language.name},
                       {QStringLiteral("grammar"), language.grammar},
                       {QStringLiteral("extensions"), QJsonArray::fromStringList(language.extensions)},
                       {QStringLiteral("filenames"), QJsonArray::fromStringList(language.filenames)},
                       {QStringLiteral("keywords"), QJsonArray::fromStringList(language.keywords)}};
    // The traits go into the same flat object, which holds one value per key, so a trait must not
    // share a name with the six keys above.
    language.traits.writeJson(object);
    return object;
}

const CliCommand languagesCommand(
    {"languages", "languages",
     "Lists the languages of the Syntax menu in its order: plain text, then the built-in and imported ones by name,\n"
     "each with the traits it sets (indentation, tabs, case, folding, outline).",
     {}, {}},
    [](const Cli::Arguments&) {
        QJsonArray languages;
        for (const Language& language : Language::allCases())
            languages.append(toJson(language));
        printJson(QJsonDocument(languages));
        return 0;
    });

const CliCommand detectCommand(
    {"detect", "detect [--text-file F] [PATH]",
     "Prints the language Kelpad chooses for a file at PATH (which need not exist), from its name and\n"
     "the text of F, or of PATH when it exists.",
     {{QStringLiteral("--text-file"), QStringLiteral("a file")}}, {"PATH"}, 1},
    [](const Cli::Arguments& args) {
        // PATH may be left out; value(0) then gives an empty string, where first() needs a
        // non-empty list.
        const QString path = args.operands().value(0);
        const QString textFile = args.value(QStringLiteral("--text-file")).value_or(QString());
        // --text-file wins over PATH as the source of the text. A PATH that doesn't exist leaves
        // source empty, so detection has only the name to go by.
        const QString source = !textFile.isEmpty() ? textFile : (!path.isEmpty() && QFileInfo::exists(path) ? path : QString());
        QString text;
        if (!source.isEmpty()) {
            // openText has printed the message by the time ok is false, so only the exit code is
            // left to give.
            const Cli::Opened opened = Cli::openText(source);
            if (!opened.ok)
                return 1;
            text = opened.text;
        }
        printJson(QJsonDocument(idAndName(Language::detect(path, text))));
        return 0;
    });

const CliCommand importCommand(
    {"import", "import FILE",
     "Installs the language definition in FILE as Syntax > Custom Languages > Import JSON Definition does\n"
     "(a JSON object of at most 256,000 bytes; see docs/custom-languages.md).",
     {}, {"FILE"}},
    [](const Cli::Arguments& args) {
        const Result<Language> installed = CustomLanguage::installFile(args.operands().first());
        if (!installed)
            return Cli::refuse(QStringLiteral("Could not import language\n") + installed.error().description);
        printJson(QJsonDocument(idAndName(installed.value())));
        return 0;
    });

const CliCommand removeCustomCommand({"remove-custom", "remove-custom", "Removes every imported language.", {}, {}},
                                     [](const Cli::Arguments&) {
                                         CustomLanguage::removeAll();
                                         return 0;
                                     });
} // namespace
