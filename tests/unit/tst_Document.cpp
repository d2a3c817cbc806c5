/*
 * Exercises Document through edits, spans delivered for a given text, saving, reloading and
 * changes made to the file by others. Two pieces of state run through the checks: the generation,
 * which moves with accepted edits and ties spans to a text, and the saved state, against which
 * dirty and changedOnDisk are judged. The cases that write files do so in a temporary directory of
 * their own, so the slots share nothing and do not depend on their order.
 */
#include "document/Document.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened reads as empty, so a missing file and an empty one look alike here.
// The callers expect content, so either would fail their comparison.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly empties an existing file first, so this replaces the content instead of adding to it.
// The file closes when the function returns, so the caller finds the bytes written out.
bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hands over the raw bytes beside the decoded text, because the disk is compared by bytes, and
// decoding drops the byte order mark and changes line ends. The bytes must be decodable, since
// value() is taken unchecked.
Document opened(const QString& path, const QByteArray& bytes) {
    return Document(path, TextFile::decode(bytes).value(), bytes);
}
} // namespace

class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void editsKeepTextIndexAndDirtyInStep() {
        Document document(std::nullopt, TextFile(QStringLiteral("one\ntwo")));
        QVERIFY(!document.dirty());
        // The replaced unit is the newline itself, so the two lines become one and the line index
        // has to shrink with the text.
        QVERIFY(document.replace(3, 1, u" and "));
        QCOMPARE(document.text(), QStringLiteral("one and two"));
        QCOMPARE(document.lineIndex().lineCount(), 1);
        QVERIFY(document.dirty());
        // Back to the saved text, composed differently: canonically the same, so clean.
        QVERIFY(document.replace(3, 5, u"\n"));
        QVERIFY(!document.dirty());
        QCOMPARE(document.lineIndex().starts, (QList<qint64>{0, 4}));
        QCOMPARE(document.generation(), 2u);
        // Units 5 to 15 reach past the end of a text of 7, so the edit is refused as a whole and
        // the generation stays at 2.
        QVERIFY(!document.replace(5, 10, u"x"));
        QCOMPARE(document.generation(), 2u);

        // Edits at both ends, each undone by hand: only the edited stretches are compared.
        Document ends(std::nullopt, TextFile(QStringLiteral("head\n") + QString(1000, u'm') + QStringLiteral("\ntail")));
        QCOMPARE(ends.lineIndex().lineCount(), 3);
        QVERIFY(ends.replace(0, 4, u"HEAD"));
        QVERIFY(ends.replace(ends.text().size() - 4, 4, u"tail!"));
        QVERIFY(ends.dirty());
        QVERIFY(ends.replace(0, 4, u"head"));
        QVERIFY(ends.dirty());
        // The text ends in "tail!" at this point, so its last five units become "tai" and the next
        // edit adds the missing l.
        QVERIFY(ends.replace(ends.text().size() - 5, 5, u"tai"));
        QVERIFY(ends.replace(ends.text().size(), 0, u"l"));
        QVERIFY(!ends.dirty());
        // The first newline is unit 4 and the second is 5 + 1000 = 1005, so the lines start at 0,
        // 5 and 1006.
        QCOMPARE(ends.lineIndex().starts, (QList<qint64>{0, 5, 1006}));
        // A letter and its accent typed after an unchanged letter: canonically the saved text.
        Document composed(std::nullopt, TextFile(QStringLiteral("xcaf\u00E9")));
        QVERIFY(composed.replace(4, 1, u"e"));
        QVERIFY(composed.dirty());
        QVERIFY(composed.replace(5, 0, u"\u0301"));
        QVERIFY(!composed.dirty());

        Document accented(std::nullopt, TextFile(QStringLiteral("caf\u00E9")));
        accented.setText(QStringLiteral("cafe\u0301"));
        QVERIFY(!accented.dirty());
    }

    void spansServeOnlyTheTextTheyWereComputedFor() {
        Document document(std::nullopt, TextFile(QStringLiteral("int x;")));
        const QList<SyntaxSpan> spans{{{0, 3}, Token::keyword}};
        // Remembers which text the spans belong to. The inserted blank moves the generation on, so
        // spans delivered for the old one are dropped; kept, {0, 3} would colour " in" instead of
        // "int".
        const quint64 seen = document.generation();
        document.replace(0, 0, u" ");
        document.setSpans(seen, spans);
        QVERIFY(!document.spans());
        document.setSpans(document.generation(), spans);
        QCOMPARE(document.spans().value(), spans);
        // A change of language makes the spans stale even though the text is the same.
        document.setLanguage(Language::plain());
        QVERIFY(!document.spans());
    }

    void saveWritesTheFormReadAndMovesTheSavedState() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        const QByteArray bytes("\xEF\xBB\xBFone\r\ntwo\r\n");
        QVERIFY(write(path, bytes));
        Document document = opened(path, bytes);
        // Offset 0 is the o of "one", since the byte order mark is not part of the text. Saving
        // has to put back both the mark and the CRLF line ends.
        document.replace(0, 3, u"uno");
        QVERIFY(document.dirty());
        // Unsaved edits are no outside change: the disk is compared with the bytes last read, not
        // with the edited text.
        QVERIFY(!document.changedOnDisk(path));

        const Result<QByteArray> saved = document.save(path);
        QVERIFY(saved.ok());
        QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBFuno\r\ntwo\r\n"));
        QCOMPARE(document.savedDigest().value(), FileDigest(readAll(path)));
        QVERIFY(!document.dirty());

        // Save As: the document moves to the new place.
        const QString other = dir.filePath(QStringLiteral("b.txt"));
        QVERIFY(document.save(other).ok());
        QCOMPARE(document.path().value(), other);
        QCOMPARE(document.fileName(), QStringLiteral("b.txt"));
    }

    void outsideChangesAreReportedNotOverwritten_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        // "none" matches no branch in the test, so the file stays as it was opened.
        QTest::newRow("untouched") << "none" << false;
        QTest::newRow("rewritten") << "rewrite" << true;
        QTest::newRow("grown") << "append" << true;
        QTest::newRow("deleted") << "delete" << true;
        // Content decides, not the act of writing, so a rewrite with equal bytes is no change.
        QTest::newRow("same bytes written again") << "same" << false;
    }
    void outsideChangesAreReportedNotOverwritten() {
        QFETCH(QString, change);
        QFETCH(bool, changed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(write(path, "abc\n"));
        Document document = opened(path, "abc\n");
        if (change == QLatin1String("rewrite"))
            QVERIFY(write(path, "xyz\n"));
        else if (change == QLatin1String("append"))
            QVERIFY(write(path, "abc\nmore"));
        else if (change == QLatin1String("delete"))
            QVERIFY(QFile::remove(path));
        else if (change == QLatin1String("same"))
            QVERIFY(write(path, "abc\n"));
        QCOMPARE(document.changedOnDisk(path), changed);
        // Another location is a new file for this document: nothing to compare against.
        QVERIFY(!document.changedOnDisk(dir.filePath(QStringLiteral("elsewhere.txt"))));
    }

    void aFailedSaveChangesNothing() {
        Document document(std::nullopt, TextFile(QStringLiteral("kept")));
        document.replace(0, 0, u"still ");
        // The folder does not exist, so the write fails. If the path or the saved text moved
        // anyway, the document would look saved while its edits were nowhere on disk.
        const Result<QByteArray> saved = document.save(QStringLiteral("/nonexistent-folder/a.txt"));
        QVERIFY(!saved.ok());
        QVERIFY(!saved.error().description.isEmpty());
        QVERIFY(!document.path());
        QVERIFY(document.dirty());
        QCOMPARE(document.savedText(), QStringLiteral("kept"));
    }

    void reloadTakesWhatDiskHolds() {
        Document document(QStringLiteral("/tmp/x.txt"), TextFile(QStringLiteral("old")), QByteArray("old"));
        document.replace(0, 0, u"my ");
        const QByteArray disk("new\r\n");
        // Drops the local edit and takes the line ends from the new bytes: CRLF becomes a plain
        // newline in the text and is remembered in the file's newline.
        document.reloaded(TextFile::decode(disk).value(), disk);
        QCOMPARE(document.text(), QStringLiteral("new\n"));
        QCOMPARE(document.file().newline, QStringLiteral("\r\n"));
        QCOMPARE(document.savedDigest().value(), FileDigest(disk));
        QVERIFY(!document.dirty());
    }
};

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_Document.moc"
