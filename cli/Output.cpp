#include "cli/Command.h"
#include "text/OpenedFile.h"

#include <cstdio>

void Cli::out(const QString& text) {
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
    err(QStringLiteral("kelpad-cli %1: %2\nusage: kelpad-cli %3\n").arg(command.name, problem, command.usage));
    return 2;
}

Cli::Opened Cli::openText(const QString& path) {
    const Result<OpenedFile> opened = OpenedFile::open(path);
    if (!opened) {
        refuse(OpenedFile::refusalTitle(path) + QLatin1Char('\n') + opened.error().description);
        return {};
    }
    return {true, opened->file.text, opened->file};
}

std::optional<Language> Cli::languageWithID(const QString& id) {
    for (const Language& language : Language::allCases())
        if (language.id == id)
            return language;
    return std::nullopt;
}
