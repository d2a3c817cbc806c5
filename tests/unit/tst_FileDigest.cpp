#include "platform/FileDigest.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

// The digest read a piece at a time from a device is the digest of the bytes taken whole, on
// either side of a piece's boundary; one changed byte or a missing file tells.
class FileDigestTest : public QObject {
    Q_OBJECT
private slots:
    void piecesAddUpToTheWhole_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("short") << qsizetype(5);
        QTest::newRow("one piece exactly") << qsizetype(1 << 20);
        QTest::newRow("one byte past a piece") << qsizetype((1 << 20) + 1);
        QTest::newRow("several pieces") << qsizetype(3 * (1 << 20) + 7);
    }
    void piecesAddUpToTheWhole() {
        QFETCH(qsizetype, size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 23);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const std::optional<FileDigest> read = FileDigest::read(device);
        QVERIFY(read);
        QCOMPARE(read->size, size);
        QCOMPARE(*read, FileDigest(bytes));

        if (size > 0) {
            QByteArray other = bytes;
            other[size - 1] = '!';
            QVERIFY(FileDigest(other) != FileDigest(bytes));
        }
    }

    void fromAFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(!FileDigest::ofFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc\n");
        file.close();
        QCOMPARE(FileDigest::ofFile(path), std::optional(FileDigest("abc\n")));
        QVERIFY(!FileDigest::ofFile(dir.path())); // a folder reads as nothing
    }
};

QTEST_GUILESS_MAIN(FileDigestTest)
#include "tst_FileDigest.moc"
