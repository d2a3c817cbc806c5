/*
 * Converts between a text file on disk and its decoded form. Both commands read through
 * Cli::openText, which gives the text, newline style and mark; decode prints these three as JSON,
 * while encode keeps the text, swaps in the style and mark asked for and writes the result. encode
 * checks its options first, so wrong usage is reported before a file is touched.
 */
#include "cli/Command.h"
#include "text/TextFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const CliCommand decodeCommand(
    {"decode", "decode FILE",
     "Reads FILE as Kelpad opens a file and prints its text (line breaks as LF), newline style and byte-order mark.",
     {}, {"FILE"}},
    [](const Cli::Arguments& args) {
        const Cli::Opened opened = Cli::openText(args.operands().first());
        if (!opened.ok)
            return 1;
        const QJsonObject result{{QStringLiteral("text"), opened.file.text},
                                 {QStringLiteral("newline"), opened.file.newlineName()},
                                 {QStringLiteral("bom"), opened.file.bom}};
        Cli::out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
        return 0;
    });

std::optional<QString> newlineNamed(const QString& name) {
    // Names match exactly, capitals included: "lf" gives nullopt, which encode reports as wrong
    // usage.
    if (name == QLatin1String("LF"))
        return QStringLiteral("\n");
    if (name == QLatin1String("CRLF"))
        return QStringLiteral("\r\n");
    if (name == QLatin1String("CR"))
        return QStringLiteral("\r");
    return std::nullopt;
}

// Declared ahead because encode() names the command in its usage errors and the command's
// definition names encode().
extern const CliCommand encodeCommand;

int encode(const Cli::Arguments& args) {
    const std::optional<QString> style = args.value(QStringLiteral("--newline"));
    if (!style)
        return Cli::usageError(encodeCommand, QStringLiteral("--newline is required"));
    const std::optional<QString> newline = newlineNamed(*style);
    if (!newline)
        return Cli::usageError(encodeCommand, QStringLiteral("unknown newline style '%1'").arg(*style));
    const QString& in = args.operands()[0];
    const QString& outPath = args.operands()[1];

    const Cli::Opened opened = Cli::openText(in);
    if (!opened.ok)
        return 1;
    TextFile target = opened.file;
    target.newline = *newline;
    // The mark depends on the option alone, so an IN that starts with one loses it without --bom.
    target.bom = args.has(QStringLiteral("--bom"));
    const QByteArray bytes = target.encoded(opened.text);

    // Written to a temporary file and renamed over OUT, so OUT is either untouched or complete.
    QSaveFile out(outPath);
    // The tests stop at the first failure, so commit() is reached only after a full write; without
    // it QSaveFile drops its temporary file. IN was read whole above, so IN and OUT may be the
    // same file.
    if (QFileInfo(outPath).isDir() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        // A folder never gets as far as open(), so errorString() would have no reason to give.
        const QString reason = QFileInfo(outPath).isDir() ? QStringLiteral("It is a folder.") : out.errorString();
        return Cli::refuse(QStringLiteral("Couldn't save ") + QFileInfo(outPath).fileName() + QLatin1Char('\n') + reason);
    }
    return 0;
}

const CliCommand encodeCommand(
    {"encode", "encode --newline LF|CRLF|CR [--bom] IN OUT",
     "Writes the text of IN to OUT with the given newline style, and a byte-order mark with --bom.\n"
     "IN is read and decoded as Kelpad opens a file: its CRs and CRLFs become LF, and a second mark in IN stays as U+FEFF.",
     {{QStringLiteral("--newline"), QStringLiteral("LF, CRLF or CR")}, {QStringLiteral("--bom"), QString()}},
     {"IN", "OUT"}},
    encode);

} // namespace
