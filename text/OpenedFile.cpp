#include "text/OpenedFile.h"

#include "platform/FilePath.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

Result<OpenedFile> OpenedFile::open(const QString& path) {
    const QString normalized = FilePath::normalized(path);
    Result<QByteArray> bytes = RegularFile::read(normalized);
    if (!bytes)
        return bytes.error();
    Result<TextFile> decoded = TextFile::decode(bytes.value());
    if (!decoded)
        return decoded.error();
    return OpenedFile{normalized, std::move(decoded.value()), std::move(bytes.value())};
}

QString OpenedFile::refusalTitle(const QString& path) {
    return QStringLiteral("Couldn't open ") + QFileInfo(FilePath::normalized(path)).fileName();
}
