/*
 * Normalizes a path, then stamps, reads and decodes that file, stopping at the first failed read
 * or decode and returning its error.
 */
#include "text/OpenedFile.h"

#include "platform/FilePath.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

Result<OpenedFile> OpenedFile::open(const QString& path) { return open(path, {}); }

Result<OpenedFile> OpenedFile::open(const QString& path, const std::function<void(const QByteArray&)>& read) {
    const QString normalized = FilePath::normalized(path);
    // Taken first: a change while reading leaves the file with another stamp than this one.
    FileStamp stamp = FileStamp::of(normalized);
    Result<QByteArray> bytes = RegularFile::read(normalized);
    if (!bytes)
        return bytes.error();
    // Runs before decoding can fail, so it may see bytes of a file that is then refused. The
    // reference is to a local: work that outlasts the call needs its own QByteArray.
    if (read)
        read(bytes.value());
    Result<TextFile> decoded = TextFile::decode(bytes.value());
    if (!decoded)
        return decoded.error();
    return OpenedFile{normalized, std::move(decoded.value()), std::move(bytes.value()), std::move(stamp)};
}

QString OpenedFile::refusalTitle(const QString& path) {
    return QStringLiteral("Couldn't open ") + QFileInfo(FilePath::normalized(path)).fileName();
}
