/*
 * Checks the recent documents list, an XBEL file that other applications write to as well.
 * RecentDocuments adds, lists and clears this program's entries through the file, and the tests
 * read the file back to see that foreign content survived. XbelFile is used directly where a test
 * needs parsed bookmarks or a prepared list. Before each test, init clears the shared temporary
 * directory's list, and explicit times make the order and the written timestamps predictable.
 */
#include "platform/RecentDocuments.h"
#include "platform/XbelFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A file that cannot be opened reads as an empty string, just like an empty one.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The result includes both markers; it is empty if either is missing.
QString section(const QString& text, const QString& from, const QString& to) {
    const qsizetype start = text.indexOf(from);
    const qsizetype end = text.indexOf(to, start);
    return start < 0 || end < 0 ? QString() : text.mid(start, end + to.size() - start);
}

// UTC keeps the written timestamps the same in every time zone.
const QDateTime base = QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc());
} // namespace

class TestRecentDocuments : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(dir.isValid());
        file = dir.filePath("share/recently-used.xbel");
        QDir().mkpath(dir.filePath("share"));
        // QFile::copy refuses to overwrite, so a list left by an earlier test would make copying
        // the fixture fail.
        QFile::remove(file);
        QFile::remove(file + ".damaged");
    }

    void defaultFileFollowsXdgDataHome() {
        qputenv("XDG_DATA_HOME", "/data/home");
        QCOMPARE(RecentDocuments::defaultFile(), QString("/data/home/recently-used.xbel"));
        // A relative path is ignored, as if the variable were not set.
        qputenv("XDG_DATA_HOME", "relative");
        QCOMPARE(RecentDocuments::defaultFile(), QDir::homePath() + "/.local/share/recently-used.xbel");
    }

    void roundTripKeepsOtherApplicationsEntries() {
        QVERIFY(QFile::copy(KELPAD_FIXTURES "/recent/others.xbel", file));
        // The copy takes over the fixture's permissions, which may be read-only in a source tree.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString original = readAll(file);
        const QString picture = section(original, "  <bookmark href=\"file:///home/someone/Pictures", "</bookmark>");
        QVERIFY(!picture.isEmpty());

        RecentDocuments recent(file);
        // Bookmarks that only other applications registered are not listed.
        QVERIFY(recent.paths().isEmpty());
        QVERIFY(recent.add("/work/a b.txt", base));
        QVERIFY(recent.add("/work/ü.py", base.addSecs(60)));
        // Adding a path again updates its entry instead of making a second one: a b.txt now has
        // count 2 and the time 10:02, which puts it ahead of ü.py at 10:01.
        QVERIFY(recent.add("/work/a b.txt", base.addSecs(120)));
        QCOMPARE(recent.paths(), (QStringList{"/work/a b.txt", "/work/ü.py"}));

        const QString written = readAll(file);
        QVERIFY(written.contains(picture));
        QVERIFY(written.contains("href=\"file:///work/a%20b.txt\""));
        QVERIFY(written.contains("name=\"Kelpad\" exec=\"kelpad %u\" modified=\"2026-12-01T10:02:00.000Z\" count=\"2\""));

        QVERIFY(recent.clear());
        QVERIFY(recent.paths().isEmpty());
        // Clearing must give back the other applications' file character for character, not merely
        // the same bookmarks.
        QCOMPARE(readAll(file), original);
    }

    void sharedEntryKeepsTheOtherApplication() {
        QVERIFY(QFile::copy(KELPAD_FIXTURES "/recent/others.xbel", file));
        RecentDocuments recent(file);
        // The fixture already has a bookmark for this path, so this program's record joins it: the
        // added time stays and the visited time moves.
        QVERIFY(recent.add("/home/someone/notes.txt", base));
        QCOMPARE(recent.paths(), QStringList{"/home/someone/notes.txt"});
        std::optional<XbelFile> list = XbelFile::parse(readAll(file));
        QVERIFY(list);
        QCOMPARE(list->bookmarks().size(), 2);
        const XbelFile::Bookmark& notes = list->bookmarks()[1];
        QCOMPARE(notes.attribute("added"), QString("2026-11-01T08:00:00Z"));
        QCOMPARE(notes.attribute("visited"), XbelFile::timestamp(base));
        QVERIFY(notes.application("gedit") && notes.application("Kelpad"));

        QVERIFY(recent.clear());
        list = XbelFile::parse(readAll(file));
        // The bookmark remains because the other application still has a record in it.
        QCOMPARE(list->bookmarks().size(), 2);
        QVERIFY(list->bookmarks()[1].application("gedit") && !list->bookmarks()[1].application("Kelpad"));
    }

    // Another program may have written any count; adding to the largest would overflow.
    void largestUseCountStays() {
        std::optional<XbelFile> list = XbelFile::parse(
            "<xbel xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">"
            "<bookmark href=\"file:///work/a.txt\"><info><metadata><bookmark:applications>"
            "<bookmark:application name=\"Kelpad\" exec=\"kelpad %u\" count=\"2147483647\"/>"
            "</bookmark:applications></metadata></info></bookmark></xbel>");
        QVERIFY(list);
        list->use("/work/a.txt", "text/plain", "Kelpad", "kelpad %u", base);
        QCOMPARE(list->bookmarks()[0].application("Kelpad")->count, 2147483647);
        // The use still counts as the latest one, although the number stands still.
        QCOMPARE(list->bookmarks()[0].application("Kelpad")->modified, base);
    }

    // A new bookmark declares its own prefixes when the root binds only one namespace; its
    // application record must use them too, not the root's prefix that they may shadow.
    void newBookmarkUnderForeignPrefixes() {
        // The root gives the prefix mime to the bookmark namespace, so a new bookmark that
        // declares mime for something else changes its meaning for everything inside it.
        std::optional<XbelFile> list =
            XbelFile::parse("<xbel xmlns:mime=\"http://www.freedesktop.org/standards/desktop-bookmarks\"></xbel>");
        QVERIFY(list);
        list->use("/work/a.txt", "text/plain", "Kelpad", "kelpad %u", base);
        QCOMPARE(list->find("/work/a.txt"), 0);
        QVERIFY2(list->bookmarks()[0].application("Kelpad"), qPrintable(list->text()));
    }

    void damagedListIsKeptAside() {
        // Both elements are left open, so the list cannot be parsed.
        const QByteArray damaged = "<?xml version=\"1.0\"?>\n<xbel><bookmark href=\"file:///x\">";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(damaged);
        out.close();
        RecentDocuments recent(file);
        QVERIFY(recent.paths().isEmpty());
        // Clearing reports success on an unreadable list but leaves its bytes alone. Only add
        // replaces the file, after keeping the old content under the .damaged name.
        QVERIFY(recent.clear());
        QCOMPARE(readAll(file).toUtf8(), damaged);
        QVERIFY(recent.add("/work/a.txt", base));
        QCOMPARE(readAll(file + ".damaged").toUtf8(), damaged);
        QCOMPARE(recent.paths(), QStringList{"/work/a.txt"});
    }

    void newListIsPrivateAndCapped() {
        // Neither folder exists yet, so add has to create them.
        RecentDocuments recent(dir.filePath("new/folder/recently-used.xbel"));
        // The paths run from 0 to limit + 2 with rising times. Three are too many, so 0, 1 and 2
        // drop out and 3 is the oldest left.
        for (int i = 0; i < RecentDocuments::limit + 3; ++i)
            QVERIFY(recent.add(QString("/work/%1.txt").arg(i), base.addSecs(i)));
        const QStringList paths = recent.paths();
        QCOMPARE(paths.size(), RecentDocuments::limit);
        QCOMPARE(paths.first(), QString("/work/%1.txt").arg(RecentDocuments::limit + 2));
        QCOMPARE(paths.last(), QString("/work/3.txt"));
        // The mask picks the group and other bits; none may be set, since the list tells which
        // files the user opened.
        QCOMPARE(QFile::permissions(recent.file()) & 0x0077, QFileDevice::Permissions());
    }

private:
    QTemporaryDir dir;
    QString file;
};

QTEST_GUILESS_MAIN(TestRecentDocuments)
#include "tst_RecentDocuments.moc"
