#pragma once

#include "platform/FileDigest.h"
#include "platform/FileStamp.h"

#include <QObject>
#include <QString>
#include <optional>

class QFileSystemWatcher;

// Follows the file a document was read from or saved to and tells whether what is on disk still
// holds the bytes last read or written. Only content counts, as in the check before saving; size
// and times only spare re-reading a file that was already compared.
class DiskWatch : public QObject {
    Q_OBJECT
public:
    enum class State { same, changed, deleted };

    explicit DiskWatch(QObject* parent = nullptr);

    // The file to follow; none for an untitled document. A new path forgets everything known.
    void follow(const std::optional<QString>& path);
    const QString& path() const { return path_; }

    // What is on disk against `saved`, as far as the user still needs to hear of it: `same` also
    // when the user already dismissed this very version. `quick` trusts an unchanged size and
    // modification time since the last comparison instead of reading the file again.
    State check(const FileDigest& saved, bool quick);
    // The file had `stamp` when the saved bytes were read from it: until the stamp changes, a
    // quick check needs no second read (on opening, that read would cost as much as the first).
    void readAt(const FileStamp& stamp);
    // The version on disk now is the user's to ignore until it changes again.
    void dismiss();
    // The next check reads the file again, as after the document took in what is on disk.
    void forget();

signals:
    // The file may have changed: written, replaced, deleted or created again.
    void touched();

private:
    struct Version {
        State state = State::same;
        std::optional<FileDigest> digest; // of the bytes on disk; none when deleted or unreadable
        friend bool operator==(const Version&, const Version&) = default;
    };
    // The watcher drops a file that is replaced or deleted: watch it again, or its folder while
    // it is missing, so that its return is noticed.
    void rewatch();

    QFileSystemWatcher* watcher_;
    QString path_;
    std::optional<FileStamp> compared_;
    Version last_;
    std::optional<Version> dismissed_;
};
