#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// A desktop bookmark file (recently-used.xbel) kept as its text: edits splice the text, so
// everything Kelpad does not touch (other applications' entries, comments, unknown elements) is
// written back exactly as read.
class XbelFile {
public:
    struct Application {
        QString name;
        QDateTime modified;
        int count = 0;
        qsizetype start = 0, end = 0;
    };
    struct Bookmark {
        QString href;
        QList<QPair<QString, QString>> attributes; // of the start tag, in order (qualified names)
        qsizetype start = 0, end = 0;
        qsizetype tagEnd = 0;             // just after the start tag
        qsizetype applicationsEnd = -1;   // where the applications list's end tag begins; -1 none
        QString applicationsPrefix;       // the prefix that list is written with
        QList<Application> applications;

        const Application* application(const QString& name) const;
        QString attribute(const QString& name) const;
    };

    // None when the text is not a well-formed bookmark file.
    static std::optional<XbelFile> parse(const QString& text);
    static XbelFile empty();

    const QString& text() const { return text_; }
    const QList<Bookmark>& bookmarks() const { return bookmarks_; }
    // The bookmark whose href names this local file, or -1.
    qsizetype find(const QString& path) const;

    // Adds a bookmark for the file used by `app` now, or renews the existing one: its modified
    // and visited times, and the application's own record (count + 1).
    void use(const QString& path, const QString& mimeType, const QString& app, const QString& exec,
             const QDateTime& now);
    // Takes the application off the bookmark; a bookmark no other application holds goes too.
    void forget(qsizetype bookmark, const QString& app);

    static QString timestamp(const QDateTime& time);
    static QDateTime parseTime(const QString& text);

private:
    void splice(qsizetype start, qsizetype end, const QString& replacement);
    // The prefix of the bookmark namespace inside a bookmark that newBookmark writes.
    QString newBookmarkPrefix() const;
    QString newBookmark(const QString& href, const QString& mimeType, const QString& applicationElement,
                        const QString& added, const QString& now) const;

    QString text_;
    qsizetype rootEnd_ = 0;
    QString bookmarkPrefix_; // empty when the root does not bind the namespace
    QString mimePrefix_;
    QList<Bookmark> bookmarks_;
};
