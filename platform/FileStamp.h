#pragma once

#include <QDateTime>
#include <QString>

// What the file system says of a file without reading it: whether it exists, its size and its
// modification and status-change times. An unchanged stamp lets a check skip re-reading a file
// whose content was already compared; a changed one says nothing about the content.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QDateTime changed;

    static FileStamp of(const QString& path);
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
