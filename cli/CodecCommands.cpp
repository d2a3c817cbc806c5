#include "cli/Command.h"
#include "text/TextFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

extern CliCommand encodeCommand;

CliCommand decodeCommand("decode", "decode FILE", [](const QStringList& args) {
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return Cli::usageError(decodeCommand, QStringLiteral("expects exactly one FILE"));
    const Cli::Opened opened = Cli::openText(args.first());
    if (!opened.ok)
        return 1;
    const QJsonObject result{{QStringLiteral("text"), opened.file.text},
                             {QStringLiteral("newline"), opened.file.newlineName()},
                             {QStringLiteral("bom"), opened.file.bom}};
    Cli::out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    return 0;
});

std::optional<QString> newlineNamed(const QString& name) {
    if (name == QLatin1String("LF"))
        return QStringLiteral("\n");
    if (name == QLatin1String("CRLF"))
        return QStringLiteral("\r\n");
    if (name == QLatin1String("CR"))
        return QStringLiteral("\r");
    return std::nullopt;
}

CliCommand encodeCommand("encode", "encode --newline LF|CRLF|CR [--bom] IN OUT", [](const QStringList& args) {
    std::optional<QString> newline;
    bool bom = false;
    QStringList paths;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--bom")) {
            bom = true;
        } else if (arg == QLatin1String("--newline") || arg.startsWith(QLatin1String("--newline="))) {
            const bool inline_ = arg.contains(QLatin1Char('='));
            if (!inline_ && i + 1 == args.size())
                return Cli::usageError(encodeCommand, QStringLiteral("--newline needs LF, CRLF or CR"));
            const QString name = inline_ ? arg.section(QLatin1Char('='), 1) : args[++i];
            newline = newlineNamed(name);
            if (!newline)
                return Cli::usageError(encodeCommand, QStringLiteral("unknown newline style '%1'").arg(name));
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Cli::usageError(encodeCommand, QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            paths.append(arg);
        }
    }
    if (!newline)
        return Cli::usageError(encodeCommand, QStringLiteral("--newline is required"));
    if (paths.size() != 2)
        return Cli::usageError(encodeCommand, QStringLiteral("expects IN and OUT"));

    const Cli::Opened opened = Cli::openText(paths[0]);
    if (!opened.ok)
        return 1;
    TextFile target = opened.file;
    target.newline = *newline;
    target.bom = bom;
    const QByteArray bytes = target.encoded(opened.text);

    // Written to a temporary file and renamed over OUT, so OUT is either untouched or complete.
    QSaveFile out(paths[1]);
    if (QFileInfo(paths[1]).isDir() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        const QString reason =
            QFileInfo(paths[1]).isDir() ? QStringLiteral("It is a folder.") : out.errorString();
        return Cli::refuse(QStringLiteral("Couldn't save ") + QFileInfo(paths[1]).fileName() +
                           QLatin1Char('\n') + reason);
    }
    return 0;
});

} // namespace
