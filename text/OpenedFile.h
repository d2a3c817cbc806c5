#pragma once

#include "platform/FileStamp.h"
#include "platform/Result.h"
#include "text/TextFile.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A file read and decoded the way every part of Kelpad opens one: the editor (command line,
// hand-over, Open, Open Recent) and every kelpad-cli subcommand that reads a FILE.
struct OpenedFile {
    QString path;     // absolute, without "." and "..", symbolic links resolved
    TextFile file;    // the decoded text with its newline style and mark
    QByteArray bytes; // exactly the bytes read
    FileStamp stamp;  // the file's stamp just before it was read

    // The file at `path` (relative to the working directory), or why it cannot be opened: not a
    // regular file, not readable, or not UTF-8 text. The error is the informative text shown
    // under refusalTitle().
    static Result<OpenedFile> open(const QString& path);
    // The same, calling `read` with the bytes as soon as they are read and before they are
    // decoded, so that other work on them can run beside the decoding.
    static Result<OpenedFile> open(const QString& path, const std::function<void(const QByteArray&)>& read);
    // "Couldn't open " and the last component of the standardised path.
    static QString refusalTitle(const QString& path);
};
