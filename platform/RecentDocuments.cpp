/*
 * Edits Kelpad's share of the desktop's recent files list. Nothing is cached between calls: each
 * operation loads the whole file, works on the parsed list in memory and, when it changes
 * something, writes the whole text back through write(). A file that exists but cannot be read or
 * parsed is carried along as an empty list marked damaged, and that mark decides whether a copy is
 * set aside before writing.
 */
#include "platform/RecentDocuments.h"

#include "platform/Log.h"
#include "platform/XbelFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

namespace {
const QString application = QStringLiteral("Kelpad");
const QString exec = QStringLiteral("kelpad %u");

struct Loaded {
    XbelFile list = XbelFile::empty();
    bool damaged = false; // the file exists but is not a bookmark list we can edit
};

Loaded load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {XbelFile::empty(), true};
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    // Decoding replaces malformed bytes with U+FFFD, so encoding the text again gives different
    // bytes. Such a file counts as damaged, since writing it back would alter entries of other
    // applications.
    std::optional<XbelFile> parsed = text.toUtf8() == bytes ? XbelFile::parse(text) : std::nullopt;
    if (!parsed)
        return {XbelFile::empty(), true};
    return {std::move(*parsed), false};
}

// Kelpad's entries, most recent use first.
QList<qsizetype> ownEntries(const XbelFile& list) {
    QList<qsizetype> entries;
    for (qsizetype i = 0; i < list.bookmarks().size(); ++i)
        if (list.bookmarks()[i].application(application) && QUrl(list.bookmarks()[i].href).isLocalFile())
            entries.append(i);
    // application() can be dereferenced here because the loop above admitted only bookmarks that
    // have an entry for Kelpad. Entries with equal times keep their order in the file.
    std::stable_sort(entries.begin(), entries.end(), [&](qsizetype a, qsizetype b) {
        return list.bookmarks()[a].application(application)->modified > list.bookmarks()[b].application(application)->modified;
    });
    return entries;
}
} // namespace

QString RecentDocuments::defaultFile() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG specification has relative paths ignored, so a value such as "data" leads to the
    // default directory too.
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/recently-used.xbel");
}

RecentDocuments::RecentDocuments(QString file) : file_(std::move(file)) {}

bool RecentDocuments::add(const QString& path, const QDateTime& when) const {
    Loaded loaded = load(file_);
    const QString mimeType = QMimeDatabase().mimeTypeForFile(path).name();
    loaded.list.use(path, mimeType.isEmpty() ? QStringLiteral("text/plain") : mimeType, application, exec, when);
    // Taken after use(), so the file just added competes for a place as well. With 52 entries,
    // mid(50) yields the two least recently used; with 50 or fewer it is empty.
    const QList<qsizetype> own = ownEntries(loaded.list);
    // Forget from the end of the file backwards so earlier offsets stay valid.
    QList<qsizetype> excess = own.mid(limit);
    std::sort(excess.begin(), excess.end(), std::greater<>());
    for (qsizetype index : excess)
        loaded.list.forget(index, application);
    return write(loaded.list.text(), loaded.damaged);
}

QStringList RecentDocuments::paths() const {
    const Loaded loaded = load(file_);
    QStringList result;
    for (qsizetype index : ownEntries(loaded.list))
        result.append(QUrl(loaded.list.bookmarks()[index].href).toLocalFile());
    return result;
}

bool RecentDocuments::clear() const {
    Loaded loaded = load(file_);
    if (loaded.damaged)
        return true; // nothing of Kelpad's can be told apart; the file is left for its owner
    QList<qsizetype> own = ownEntries(loaded.list);
    // With nothing to take off, the file is neither rewritten nor created.
    if (own.isEmpty())
        return true;
    std::sort(own.begin(), own.end(), std::greater<>());
    for (qsizetype index : own)
        loaded.list.forget(index, application);
    return write(loaded.list.text(), false);
}

bool RecentDocuments::write(const QString& text, bool damaged) const {
    QDir().mkpath(QFileInfo(file_).absolutePath());
    if (damaged) {
        // Never overwrite what we could not read without keeping a copy of it.
        const QString copy = file_ + QStringLiteral(".damaged");
        // QFile::copy() refuses to replace an existing file, so an earlier copy has to go first.
        QFile::remove(copy);
        if (!QFile::copy(file_, copy)) {
            Log::write(QStringLiteral("Kelpad recent documents: could not keep a copy of the damaged %1").arg(file_));
            return false;
        }
    }
    // Asked before the commit, after which the file exists in either case. Permissions of an
    // existing list are not reset below.
    const bool existed = QFileInfo::exists(file_);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the previous list intact.
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        Log::write(QStringLiteral("Kelpad recent documents: %1: %2").arg(file_, out.errorString()));
        return false;
    }
    // The list names the user's files: keep it private, as the desktop does.
    if (!existed)
        QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}
