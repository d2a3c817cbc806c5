/*
 * Checks that absolute, dotted, symlinked and relative spellings of a path normalize to one
 * string, even for a file that does not exist yet.
 */
#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFilePath : public QObject {
    Q_OBJECT
private slots:
    void normalized() {
        QTemporaryDir temp;
        // The temporary folder may itself lie behind a symlink, so expectations are built from its
        // resolved path.
        const QString root = QFileInfo(temp.path()).canonicalFilePath();
        QVERIFY(QDir(root).mkpath("real/sub"));
        QFile file(root + "/real/a.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QFile::link(root + "/real", root + "/link"));

        const QString expected = root + "/real/a.txt";
        QCOMPARE(FilePath::normalized(root + "/real/a.txt"), expected);
        QCOMPARE(FilePath::normalized(root + "/real/sub/../a.txt"), expected);
        QCOMPARE(FilePath::normalized(root + "/link/./a.txt"), expected);
        // Not created yet: the existing part of the path is still resolved.
        QCOMPARE(FilePath::normalized(root + "/link/new/b.txt"), root + "/real/new/b.txt");

        const QString previous = QDir::currentPath();
        // The working directory belongs to the whole process, so it is restored below.
        QDir::setCurrent(root + "/link/sub");
        QCOMPARE(FilePath::normalized("../a.txt"), expected);
        QDir::setCurrent(previous);
    }
};

QTEST_GUILESS_MAIN(TestFilePath)
#include "tst_FilePath.moc"
