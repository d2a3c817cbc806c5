/*
 * Checks the find subcommand of the built kelpad-cli: matches are printed as pairs of offset and
 * length, and with --replace the whole changed text is printed instead. `initTestCase` writes two
 * files, a sample that the expected offsets are counted in and one that makes a nested expression
 * backtrack heavily. The rows supply the arguments, and `find` runs the program with its
 * configuration in the temporary folder.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestFindCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void output_data();
    void output();
    void refusals_data();
    void refusals();

private:
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Run find(const QStringList& args);
    QTemporaryDir dir;
    QString file;
};

void TestFindCommand::initTestCase() {
    QVERIFY(dir.isValid());
    file = dir.filePath(QStringLiteral("sample.txt"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The first line takes 10 units with its line break, so `A.b` starts at 10 and `axb` at 14.
    out.write("key=value\nA.b axb\n");
    QFile hostile(dir.filePath(QStringLiteral("hostile.txt")));
    QVERIFY(hostile.open(QIODevice::WriteOnly));
    // `(a+)+$` can divide 30 letters into groups in 2^29 ways, and the `b` at the end makes each
    // of them fail.
    hostile.write(QByteArray(30, 'a') + "b");
}

TestFindCommand::Run TestFindCommand::find(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KELPAD_CLI), QStringList{"find"} + args);
    process.waitForFinished(30000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestFindCommand::output_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("out");

    // The dot stands for itself, so `axb` does not match, while `A.b` does because case is
    // ignored.
    QTest::newRow("literal, case ignored") << QStringList{"a.b"} << QByteArray("[[10,3]]\n");
    QTest::newRow("regex") << QStringList{"--regex", "a.b"} << QByteArray("[[10,3],[14,3]]\n");
    // With case respected the capital in `A.b` rules it out, which leaves the match at 14.
    QTest::newRow("regex with case") << QStringList{"--regex", "--case", "a.b"} << QByteArray("[[14,3]]\n");
    // Empty matches are reported with length 0. Offset 18, behind the last line break, starts no
    // further line.
    QTest::newRow("line starts") << QStringList{"--regex", "(?m)^"} << QByteArray("[[0,0],[10,0]]\n");
    QTest::newRow("no match") << QStringList{"zzz"} << QByteArray("[]\n");
    // The groups hold `key` and `value`, and the template swaps them. The second line has no match
    // and is printed unchanged.
    QTest::newRow("regex template") << QStringList{"--regex", "--replace", "$2=$1", "(\\w+)=(\\w+)"}
                                    << QByteArray("value=key\nA.b axb\n");
    // In a literal search `$2` is no group reference and is inserted as written.
    QTest::newRow("literal template") << QStringList{"--replace", "$2", "key"} << QByteArray("$2=value\nA.b axb\n");
}

void TestFindCommand::output() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, out);
    const Run run = find(options + QStringList{file});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
}

void TestFindCommand::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("invalid expression") << QStringList{"--regex", "(", "FILE"} << 1 << "Invalid regular expression";
    QTest::newRow("missing file") << QStringList{"x", "MISSING"} << 1 << "Couldn't open missing.txt";
    // The single operand is taken as the pattern, so the file is missing.
    QTest::newRow("no file") << QStringList{"x"} << 2 << "needs a PATTERN and a FILE";
    QTest::newRow("unknown option") << QStringList{"--words", "x", "FILE"} << 2 << "unknown option --words";
    QTest::newRow("too complex") << QStringList{"--regex", "(a+)+$", "HOSTILE"} << 1
                                 << "The regular expression is too complex";
    // Replacing has to refuse as well; `refusals` also checks that no partly replaced text is
    // printed.
    QTest::newRow("too complex to replace") << QStringList{"--regex", "--replace", "x", "(a+)+$", "HOSTILE"} << 1
                                            << "The regular expression is too complex";
}

void TestFindCommand::refusals() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // No placeholder contains another, so the order of these replacements does not matter.
    args.replaceInStrings(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("missing.txt")));
    args.replaceInStrings(QStringLiteral("FILE"), file);
    args.replaceInStrings(QStringLiteral("HOSTILE"), dir.filePath(QStringLiteral("hostile.txt")));
    const Run run = find(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QCOMPARE(run.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestFindCommand)
#include "tst_FindCommand.moc"
