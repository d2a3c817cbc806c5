#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

namespace RegularFile {
// The bytes of the regular file at `path`, at most `limit` of them (all when negative). Anything
// else is refused before a byte is read: a folder, a device that never ends (/dev/zero), a FIFO
// that would block the caller until a writer comes. The error is a sentence for an alert's
// informative text.
Result<QByteArray> read(const QString& path, qint64 limit = -1);
} // namespace RegularFile
