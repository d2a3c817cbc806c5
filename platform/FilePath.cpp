/*
 * Makes a path absolute and clean, then walks up from its end until a component exists, and joins
 * the missing names back onto that folder's canonical path.
 */
#include "platform/FilePath.h"

#include <QDir>
#include <QFileInfo>

QString FilePath::normalized(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // A file about to be created has no canonical path yet: resolve its deepest existing folder.
    QString existing = absolute;
    QString rest;
    while (!existing.isEmpty()) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            break;
        const QString name = existing.mid(slash + 1);
        // For /a/b/c where only /a exists, rest grows from "c" to "b/c".
        rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
        // The root is its own parent here, so the walk would never end if it failed to resolve.
        if (existing == QLatin1String("/") && QFileInfo(existing).canonicalFilePath().isEmpty())
            break;
    }
    return absolute;
}
