#pragma once

#include <QString>

namespace FilePath {
// The form two documents compare by: absolute (relative paths against the working directory),
// without "." or ".." components, with symbolic links resolved as far as the path exists.
QString normalized(const QString& path);
} // namespace FilePath
