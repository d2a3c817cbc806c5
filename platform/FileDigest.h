#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

// The content of a file in a few dozen bytes: its size and a cryptographic hash of its bytes.
// Kept instead of the bytes themselves, which for a long file would cost as much memory again
// as its text; two equal digests stand for the same bytes.
struct FileDigest {
    qint64 size = 0;
    QByteArray hash;

    FileDigest();
    // Implicit: bytes in hand are as good as their digest wherever one is asked for.
    FileDigest(const QByteArray& bytes);

    // The digest of everything `device` gives from where it stands, read a piece at a time so
    // that a long file never sits in memory whole; nothing when a read fails.
    static std::optional<FileDigest> read(QIODevice& device);
    // The file at `path` as it reads now; nothing when it cannot be opened or read.
    static std::optional<FileDigest> ofFile(const QString& path);

    friend bool operator==(const FileDigest&, const FileDigest&) = default;
};
