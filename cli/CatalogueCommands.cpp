#include "cli/Command.h"
#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
void printJson(const QJsonDocument& document) {
    Cli::out(QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

QJsonObject idAndName(const Language& language) {
    return QJsonObject{{QStringLiteral("id"), language.id}, {QStringLiteral("name"), language.name}};
}

QJsonObject toJson(const Language& language) {
    return QJsonObject{{QStringLiteral("id"), language.id},
                       {QStringLiteral("name"), language.name},
                       {QStringLiteral("grammar"), language.grammar},
                       {QStringLiteral("extensions"), QJsonArray::fromStringList(language.extensions)},
                       {QStringLiteral("filenames"), QJsonArray::fromStringList(language.filenames)},
                       {QStringLiteral("keywords"), QJsonArray::fromStringList(language.keywords)}};
}

const QString couldNotImport = QStringLiteral("Could not import language");

CliCommand languagesCommand("languages", "languages", [](const QStringList& args) {
    if (!args.isEmpty())
        return Cli::usageError(languagesCommand, QStringLiteral("takes no arguments"));
    QJsonArray languages;
    for (const Language& language : Language::allCases())
        languages.append(toJson(language));
    printJson(QJsonDocument(languages));
    return 0;
});

CliCommand detectCommand("detect", "detect [--text-file F] [PATH]", [](const QStringList& args) {
    QString textFile;
    QString path;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--text-file")) {
            if (i + 1 >= args.size())
                return Cli::usageError(detectCommand, QStringLiteral("--text-file needs a file"));
            textFile = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return Cli::usageError(detectCommand, QStringLiteral("unknown option ") + args[i]);
        } else if (path.isEmpty()) {
            path = args[i];
        } else {
            return Cli::usageError(detectCommand, QStringLiteral("takes one PATH"));
        }
    }
    QString text;
    const QString source = !textFile.isEmpty() ? textFile : (!path.isEmpty() && QFileInfo::exists(path) ? path : QString());
    if (!source.isEmpty()) {
        const Cli::Opened opened = Cli::openText(source);
        if (!opened.ok)
            return 1;
        text = opened.text;
    }
    printJson(QJsonDocument(idAndName(Language::detect(path, text))));
    return 0;
});

CliCommand importCommand("import", "import FILE", [](const QStringList& args) {
    if (args.size() != 1)
        return Cli::usageError(importCommand, QStringLiteral("takes one definition FILE"));
    QFile file(args.first());
    if (QFileInfo(file).isDir())
        return Cli::refuse(couldNotImport + QLatin1Char('\n') + QStringLiteral("It is a folder."));
    if (!file.open(QIODevice::ReadOnly))
        return Cli::refuse(couldNotImport + QLatin1Char('\n') + file.errorString());
    // One byte past the limit is enough to refuse an over-long file without reading all of it.
    const Result<Language> installed = CustomLanguage::install(file.read(CustomLanguage::maxBytes + 1));
    if (!installed)
        return Cli::refuse(couldNotImport + QLatin1Char('\n') + installed.error().description);
    printJson(QJsonDocument(idAndName(installed.value())));
    return 0;
});

CliCommand removeCustomCommand("remove-custom", "remove-custom", [](const QStringList& args) {
    if (!args.isEmpty())
        return Cli::usageError(removeCustomCommand, QStringLiteral("takes no arguments"));
    CustomLanguage::removeAll();
    return 0;
});
} // namespace
