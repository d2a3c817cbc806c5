/*
 * Checks the decode and encode subcommands of the built kelpad-cli against small fixture files.
 * Decoding is judged by the JSON on standard output, encoding by the bytes found in the written
 * file. The refusal rows send the same bad input through both subcommands, since each has to read
 * it before doing anything else. Exit code 1 stands for input that is refused, 2 for wrong
 * arguments.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Raw bytes, so that comparisons see the output without any conversion.
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

Run cli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KELPAD_CLI), args);
    process.waitForFinished(30000);
    // A crash becomes -1 and cannot be mistaken for an expected exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

QString fixture(const QString& name) {
    return QStringLiteral(KELPAD_FIXTURES "/codec/") + name;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // The marker differs from every content the tests expect, so a file that was not written is
    // told apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestCodecCli : public QObject {
    Q_OBJECT
    QTemporaryDir scratch;

private slots:
    void decode_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("json");
        // The text comes back with `\n` for its line ends; the style it was stored with and its
        // byte order mark are reported beside it.
        QTest::newRow("crlf with mark")
            << "crlf-with-mark.txt" << QByteArray(R"({"text":"a\nb\n","newline":"CRLF","bom":true})");
        QTest::newRow("cr wins over lf")
            << "cr-mixed.txt" << QByteArray(R"({"text":"x\ny\nЖ","newline":"CR","bom":false})");
    }
    void decode() {
        QFETCH(QString, file);
        QFETCH(QByteArray, json);
        const Run run = cli({QStringLiteral("decode"), fixture(file)});
        QCOMPARE(run.exitCode, 0);
        // Compared as parsed objects, so the order of keys and the spacing do not matter. Output
        // that is not JSON parses to an empty object and fails.
        QCOMPARE(QJsonDocument::fromJson(run.out).object(), QJsonDocument::fromJson(json).object());
    }

    void encode_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("written");
        // Every row encodes the same fixture, which has CRLF line ends and a mark. The expected
        // bytes here have neither, so both follow the options and not the input.
        QTest::newRow("lf without mark") << QStringList{"--newline", "LF"} << QByteArray("a\nb\n");
        // The literal is split behind the mark because a hex escape takes all hex digits that
        // follow: `\xBFa` would be read as one escape.
        QTest::newRow("cr with mark") << QStringList{"--bom", "--newline", "CR"}
                                      << QByteArray("\xEF\xBB\xBF"
                                                    "a\rb\r");
        QTest::newRow("crlf") << QStringList{"--newline=CRLF"} << QByteArray("a\r\nb\r\n");
    }
    void encode() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, written);
        // Named after the row, so a file left by one row cannot satisfy another. The spaces in the
        // name do no harm, as arguments reach the process as a list without a shell.
        const QString out = scratch.filePath(QStringLiteral("out-%1.txt").arg(QTest::currentDataTag()));
        const Run run = cli(QStringList{QStringLiteral("encode")} + options +
                            QStringList{fixture(QStringLiteral("crlf-with-mark.txt")), out});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(readAll(out), written);
    }

    // Every refusal names the file, gives the reason, and leaves OUT as it was.
    void refusals_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QByteArray>("message");
        const QByteArray unsupported = "Kelpad supports UTF-8 text files only.";
        QTest::newRow("nul byte") << fixture("nul.bin") << "Couldn't open nul.bin\n" + unsupported;
        QTest::newRow("utf-16") << fixture("utf16le.txt") << "Couldn't open utf16le.txt\n" + unsupported;
        QTest::newRow("latin-1") << fixture("latin1.txt") << "Couldn't open latin1.txt\n" + unsupported;
        QTest::newRow("truncated utf-8")
            << fixture("truncated.txt") << "Couldn't open truncated.txt\n" + unsupported;
        // The message names the last part of the path: `codec` here, `zero` and `fifo` below.
        QTest::newRow("folder") << QStringLiteral(KELPAD_FIXTURES "/codec")
                                << QByteArray("Couldn't open codec\nIt is a folder.");
        // Ends at the line break: the reason that follows is left open, as `refusals` compares the
        // beginning only.
        QTest::newRow("missing") << fixture("absent.txt") << QByteArray("Couldn't open absent.txt\n");
        // Read without end or blocking in open() if they were read at all.
        QTest::newRow("endless device") << QStringLiteral("/dev/zero")
                                        << QByteArray("Couldn't open zero\nIt is a device, not a regular file.");
        const QString fifo = scratch.filePath(QStringLiteral("fifo"));
        // mkfifo fails when the name is already taken, so an existing pipe is used again.
        if (!QFile::exists(fifo))
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QTest::newRow("fifo") << fifo << QByteArray("Couldn't open fifo\nIt is a pipe, not a regular file.");
    }
    void refusals() {
        QFETCH(QString, in);
        QFETCH(QByteArray, message);
        const Run decoded = cli({QStringLiteral("decode"), in});
        QCOMPARE(decoded.exitCode, 1);
        QCOMPARE(decoded.out, QByteArray());
        QVERIFY2(decoded.err.startsWith(message), decoded.err.constData());

        const QString folder = scratch.filePath(QStringLiteral("refused"));
        QVERIFY(QDir().mkpath(folder));
        // OUT has to exist with known content beforehand; otherwise an untouched file could not be
        // told from one that was emptied or rewritten.
        const QString out = folder + QStringLiteral("/kept.txt");
        QFile keep(out);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("keep me");
        // Closing writes the buffered bytes out before the child process starts.
        keep.close();
        const Run encoded =
            cli({QStringLiteral("encode"), QStringLiteral("--newline"), QStringLiteral("LF"), in, out});
        QCOMPARE(encoded.exitCode, 1);
        QVERIFY2(encoded.err.startsWith(message), encoded.err.constData());
        QCOMPARE(readAll(out), QByteArray("keep me"));
        // A partly written copy left beside OUT would show up as a second name, unless it is a
        // hidden file, which this filter does not list.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
        // The folder is shared by all rows, so it is left empty for the next one.
        QVERIFY(QFile::remove(out));
    }

    void wrongUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("decode without file") << QStringList{"decode"};
        // Two operands are present, so what is missing is the line ending style: --newline has no
        // default.
        QTest::newRow("encode without style") << QStringList{"encode", "a", "b"};
        QTest::newRow("unknown style") << QStringList{"encode", "--newline", "NEL", "a", "b"};
        // `LF` belongs to --newline, so `a` is the only operand left.
        QTest::newRow("missing out") << QStringList{"encode", "--newline", "LF", "a"};
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("usage: kelpad-cli " + args.first().toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestCodecCli)
#include "tst_CodecCli.moc"
