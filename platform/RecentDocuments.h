#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Kelpad's recent documents, kept in the desktop's shared list (recently-used.xbel) so they also
// show up in the desktop's own recent files. Other applications' entries are left as they are.
class RecentDocuments {
public:
    // How many of Kelpad's own entries are kept; older ones are dropped when a file is added.
    static constexpr int limit = 50;

    // $XDG_DATA_HOME/recently-used.xbel, by default ~/.local/share/recently-used.xbel.
    static QString defaultFile();

    explicit RecentDocuments(QString file = defaultFile());

    // Notes a file (an absolute path) as opened or saved by Kelpad at `when`. False when the list
    // could not be written; the failure is logged, nothing else depends on it.
    bool add(const QString& path, const QDateTime& when = QDateTime::currentDateTimeUtc()) const;
    // Kelpad's files, the most recently used first. A damaged list reads as empty.
    QStringList paths() const;
    // Takes all of Kelpad's entries off the list.
    bool clear() const;

    const QString& file() const { return file_; }

private:
    bool write(const QString& text, bool damaged) const;

    QString file_;
};
