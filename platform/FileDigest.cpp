#include "platform/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>

namespace {
// BLAKE2b is a cryptographic hash like SHA-256 and measured three times as fast here (40 ms
// against 130 ms for 20 MB), which a check on every window activation notices.
constexpr QCryptographicHash::Algorithm algorithm = QCryptographicHash::Blake2b_256;
constexpr qint64 piece = 1 << 20;
} // namespace

FileDigest::FileDigest() : hash(QCryptographicHash::hash(QByteArray(), algorithm)) {}

FileDigest::FileDigest(const QByteArray& bytes)
    : size(bytes.size()), hash(QCryptographicHash::hash(bytes, algorithm)) {}

std::optional<FileDigest> FileDigest::read(QIODevice& device) {
    QCryptographicHash hasher(algorithm);
    QByteArray buffer(piece, Qt::Uninitialized);
    FileDigest digest;
    for (;;) {
        const qint64 got = device.read(buffer.data(), piece);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        hasher.addData(QByteArrayView(buffer.constData(), got));
        digest.size += got;
    }
    digest.hash = hasher.result();
    return digest;
}

std::optional<FileDigest> FileDigest::ofFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<FileDigest> digest = read(file);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return digest;
}
