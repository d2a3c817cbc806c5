/*
 * Reads one file's metadata; a missing file gives the default stamp, exists false.
 */
#include "platform/FileStamp.h"

#include <QFileInfo>

FileStamp FileStamp::of(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}
