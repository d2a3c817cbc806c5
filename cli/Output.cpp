/*
 * Holds the input and reporting steps the subcommands share. openSource builds on languageWithID
 * and openText, and failures pass through refuse or usageError, which print the message and hand
 * back the exit code.
 */
#include "cli/Command.h"
#include "text/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

void Cli::out(const QString& text) {
    // Written by length, so a NUL character in the text doesn't cut the output short.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void Cli::err(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int Cli::refuse(const QString& message) {
    err(message.endsWith(QLatin1Char('\n')) ? message : message + QLatin1Char('\n'));
    return 1;
}

int Cli::usageError(const CliCommand& command, const QString& problem) {
    // The three-argument arg() fills the markers in one pass, so a "%1" inside the problem text,
    // which may quote the user, is left as it is.
    err(QStringLiteral("kelpad-cli %1: %2\nusage: kelpad-cli %3\n").arg(command.name, problem, command.usage));
    return 2;
}

Cli::Opened Cli::openText(const QString& path) {
    const QString couldnt = QStringLiteral("Couldn't open ") + QFileInfo(path).fileName();
    QFile file(path);
    // The folder test comes first so that a folder gets its own wording and not the system's
    // error.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        refuse(couldnt + QLatin1Char('\n') + (QFileInfo(path).isDir() ? QStringLiteral("It is a folder.") : file.errorString()));
        // The default Opened has ok false, which tells callers to stop.
        return {};
    }
    const Result<TextFile> decoded = TextFile::decode(file.readAll());
    if (!decoded.ok()) {
        refuse(couldnt + QLatin1Char('\n') + decoded.error().description);
        return {};
    }
    return {true, decoded->text, decoded.value()};
}

std::optional<Language> Cli::languageWithID(const QString& id) {
    for (const Language& language : Language::allCases())
        if (language.id == id)
            return language;
    return std::nullopt;
}

std::variant<Cli::Source, int> Cli::openSource(const CliCommand& command, const Arguments& args, const QString& path) {
    std::optional<Language> language;
    if (const std::optional<QString> id = args.value(languageOption.name)) {
        language = languageWithID(*id);
        // An unknown id must end here: past this block an empty language means that detection is
        // wanted.
        if (!language)
            return usageError(command, QStringLiteral("unknown language \"%1\" ('kelpad-cli languages' lists them)").arg(*id));
    }
    const Opened opened = openText(path);
    if (!opened.ok)
        return 1;
    return Source{path, opened.text, language ? *language : Language::detect(path, opened.text)};
}
