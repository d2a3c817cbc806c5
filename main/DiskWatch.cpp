/*
 * Compares the followed file's bytes with a saved digest and keeps the verdict together with the
 * file's stamp, so that a quick check reads again only when the stamp differs. Watcher signals
 * merely renew the watch and emit touched(); a listener has to call check() to learn the outcome.
 * follow() must name a path first: without one, check() answers `same` and readAt() does nothing.
 */
#include "main/DiskWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

DiskWatch::DiskWatch(QObject* parent) : QObject(parent), watcher_(new QFileSystemWatcher(this)) {
    const auto touch = [this] {
        rewatch();
        emit touched();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, touch);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, touch);
}

void DiskWatch::follow(const std::optional<QString>& path) {
    const QString wanted = path.value_or(QString());
    if (wanted == path_)
        return;
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    path_ = wanted;
    compared_.reset();
    last_ = {};
    dismissed_.reset();
    rewatch();
}

void DiskWatch::rewatch() {
    if (path_.isEmpty())
        return;
    const QString folder = QFileInfo(path_).absolutePath();
    if (QFileInfo::exists(path_)) {
        if (!watcher_->files().contains(path_))
            watcher_->addPath(path_);
        if (watcher_->directories().contains(folder))
            watcher_->removePath(folder);
    } else if (!watcher_->directories().contains(folder) && QFileInfo::exists(folder)) {
        watcher_->addPath(folder);
    }
}

DiskWatch::State DiskWatch::check(const FileDigest& saved, bool quick) {
    if (path_.isEmpty())
        return State::same;
    rewatch();
    // Taken before the read: a write that lands during it leaves the older stamp in compared_, so
    // the next quick check reads again.
    const FileStamp now = FileStamp::of(path_);
    if (!quick || compared_ != now) {
        QFile disk(path_);
        if (!now.exists && !QFileInfo::exists(path_)) {
            last_ = {State::deleted, {}};
        } else if (!disk.open(QIODevice::ReadOnly)) {
            // Unreadable is not the text last read: the save would ask before overwriting it too.
            last_ = {State::changed, std::nullopt};
        } else {
            std::optional<FileDigest> digest = FileDigest::read(disk);
            // A read cut short by an error counts as changed with no digest, since an empty
            // optional never equals `saved`.
            if (disk.error() != QFileDevice::NoError)
                digest.reset();
            if (digest == saved)
                last_ = {};
            else
                last_ = {State::changed, std::move(digest)};
        }
        compared_ = now;
    }
    // Back at the saved bytes the dismissal lapses: dismiss version B, restore A, and a later B is
    // reported again.
    if (last_.state == State::same) {
        dismissed_.reset();
        return State::same;
    }
    return last_ == dismissed_ ? State::same : last_.state;
}

void DiskWatch::readAt(const FileStamp& stamp) {
    if (path_.isEmpty() || !stamp.exists)
        return;
    compared_ = stamp;
    last_ = {};
}

void DiskWatch::dismiss() { dismissed_ = last_; }

void DiskWatch::forget() {
    compared_.reset();
    last_ = {};
}
