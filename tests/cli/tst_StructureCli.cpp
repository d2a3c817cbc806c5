/*
 * Checks the symbols, folds and project commands of kelpad-cli by running it as a child process on
 * small files with known contents. initTestCase() writes those files once into a temporary folder;
 * the table rows name them by bare file name, and the test bodies turn that into a full path
 * before calling cli(). The expected offsets and line numbers are worked out from the exact bytes
 * written there, so a change to a file means changing its rows too.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out, err;
};
} // namespace

class StructureCliTest : public QObject {
    Q_OBJECT
    QTemporaryDir scratch;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = scratch.filePath(name);
        QFile file(path);
        // Ends the whole test program, since rows run against an absent or shortened file would
        // fail for misleading reasons.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    Run cli(const QStringList& args) {
        QProcess process;
        // Imported languages live in the preference store; keep the user's out of the test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KELPAD_CLI), args);
        process.waitForFinished(30000);
        // A crashed child is reported as -1, a code that no test here expects.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

private slots:
    void initTestCase() {
        QVERIFY(scratch.isValid());
        write(QStringLiteral("main.c"), "int main(void) {\n  return 0;\n}\n\nstatic int helper(int x)\n{\n}\n");
        write(QStringLiteral("quoted.js"), "a {\nf(\"}\"); // }\n}\n");
        write(QStringLiteral("notes.md"), "# A\ntext\n## B\n");
        write(QStringLiteral("list.txt"), "a\n  b\n");
        write(QStringLiteral("tool.py"), "def f():\n    x = {\n        1: 2,\n    }\n");
    }

    void commands_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // A bare string literal in a row is stored as a QString, so values for this column have to
        // be wrapped in QByteArray.
        QTest::addColumn<QByteArray>("out");
        // Lines count from 1 but locations are offsets from 0. The four lines before helper's take
        // 17, 12, 2 and 1 bytes, so its line starts at 32 and the name, 11 further on, at 43.
        QTest::newRow("symbols, lines from 1")
            << QStringList{"symbols", "main.c"} << 0
            << QByteArray(R"([{"length":4,"line":1,"location":4,"name":"main"},)"
                          R"({"length":6,"line":5,"location":43,"name":"helper"}])"
                          "\n");
        QTest::newRow("symbols of a detected language")
            << QStringList{"symbols", "notes.md"} << 0
            << QByteArray(R"([{"length":1,"line":1,"location":2,"name":"A"},{"length":1,"line":3,"location":12,"name":"B"}])"
                          "\n");
        QTest::newRow("symbols in a chosen language") << QStringList{"symbols", "--language", "plain", "notes.md"} << 0
                                                      << QByteArray("[]\n");
        // Pairs are first and last line, counted from 0. The braces give [1,3] and the indentation
        // gives the others; [0,4] reaches the empty line after the final newline.
        QTest::newRow("folds") << QStringList{"folds", "tool.py"} << 0 << QByteArray("[[0,4],[1,3],[1,2]]\n");
        QTest::newRow("folds, braces only") << QStringList{"folds", "--language", "c", "tool.py"} << 0
                                            << QByteArray("[[1,3]]\n");
        QTest::newRow("folds skip quoted braces") << QStringList{"folds", "quoted.js"} << 0 << QByteArray("[[0,2]]\n");
        QTest::newRow("plain text has no spans") << QStringList{"folds", "--language", "plain", "quoted.js"} << 0
                                                 << QByteArray("[[0,1]]\n");
        QTest::newRow("project all") << QStringList{"project", "--all", "main.c"} << 0
                                     << QByteArray("1  int main(void) {  \xE2\x80\xA6 [2 lines folded]\n4  \n"
                                                   "5  static int helper(int x)\n6  {  \xE2\x80\xA6 [1 lines folded]\n8  \n");
        QTest::newRow("project the block at a line") << QStringList{"project", "--line", "3", "tool.py"} << 0
                                                     << QByteArray("1  def f():\n2      x = {  \xE2\x80\xA6 [1 lines folded]\n4      }\n5  \n");
    }
    void commands() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        // The file must therefore be the last argument in each row.
        args.last() = scratch.filePath(args.last());
        const Run run = cli(args);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("firstErrorLine");
        QTest::newRow("no block at the line") << QStringList{"project", "--line", "4", "main.c"} << 1
                                              << QByteArray("No foldable region at the cursor");
        QTest::newRow("no regions") << QStringList{"project", "--all", "list.txt"} << 1
                                    << QByteArray("No foldable regions");
        QTest::newRow("missing file") << QStringList{"symbols", "absent.c"} << 1 << QByteArray("Couldn't open absent.c");
        QTest::newRow("unknown language") << QStringList{"folds", "--language", "nope", "main.c"} << 2
                                          << QByteArray("kelpad-cli folds: unknown language \"nope\" ('kelpad-cli languages' lists them)");
        QTest::newRow("neither --all nor --line") << QStringList{"project", "main.c"} << 2
                                                  << QByteArray("kelpad-cli project: give either --all or --line N");
        QTest::newRow("line 0") << QStringList{"project", "--line", "0", "main.c"} << 2
                                << QByteArray("kelpad-cli project: --line needs a line number from 1");
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, firstErrorLine);
        args.last() = scratch.filePath(args.last());
        const Run run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QByteArray());
        // Just the first line is compared, so the command may print more help below it.
        QCOMPARE(run.err.split('\n').first(), firstErrorLine);
    }

    // Over the limit there are no regions, and the spans are never computed for them.
    void largeFileHasNoFolds() {
        // 400000 blocks of 6 bytes make 2400000 bytes. The folds command answers with an empty
        // list and succeeds, while project fails on a file that is too large.
        const QString path = write(QStringLiteral("large.c"), QByteArray("a {\n}\n").repeated(400'000));
        const Run run = cli({QStringLiteral("folds"), path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("[]\n"));
    }

    void largeFileIsNotFolded() {
        // The message differs from the one for a file without regions, so the user can tell size
        // from content.
        const QString path = write(QStringLiteral("large.txt"), QByteArray(2'000'001, '{'));
        const Run run = cli({QStringLiteral("project"), QStringLiteral("--all"), path});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray("Folding is unavailable for large files\n"));
    }
};

QTEST_GUILESS_MAIN(StructureCliTest)
#include "tst_StructureCli.moc"
