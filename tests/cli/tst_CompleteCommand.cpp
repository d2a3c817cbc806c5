/*
 * Checks the complete subcommand of the built kelpad-cli, which offers words for the one being
 * typed at a given offset. Each row writes its own small text, runs the program on it, and
 * compares the JSON list in order, or the exit code and message of a refusal. All files and the
 * program's configuration live in one temporary folder, which `initTestCase` must find usable
 * first.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCompleteCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void candidates_data();
    void candidates();
    void refusals_data();
    void refusals();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir dir;
};

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

static Run kelpadCli(const QStringList& args, const QString& configHome) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the preferences of whoever runs the tests out of the results.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KELPAD_CLI), args);
    process.waitForFinished(30000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

void TestCompleteCommand::initTestCase() { QVERIFY(dir.isValid()); }

// Replaces a file of the same name and returns its path. The file is closed on return, so a child
// process started afterwards sees the whole content.
QString TestCompleteCommand::write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TestCompleteCommand::candidates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected");

    // The text is 20 units long, so the offset is its end, right behind `al`. The typed `al` is
    // not offered itself.
    QTest::newRow("document words at the end") << "words.txt" << QByteArray("alpha alpine beta al") << QStringList{"--at", "20"}
                                               << QStringList{"alpha", "alpine"};
    // Offset 15 lies behind the `al` that starts at 13, with ` beta` still following.
    QTest::newRow("offset inside the text") << "inside.txt" << QByteArray("alpha alpine al beta") << QStringList{"--at", "15"}
                                            << QStringList{"alpha", "alpine"};
    // The first character takes two UTF-16 units, so `ét` ends at 2 + 1 + 3 + 1 + 2 = 9. Counted
    // in characters the text has 8, and offset 9 would lie beyond its end.
    QTest::newRow("offsets in UTF-16 units") << "units.txt" << QByteArray("\xF0\x9D\x92\x9C \xC3\xA9t\xC3\xA9 \xC3\xA9t")
                                             << QStringList{"--at", "9"} << QStringList{QString::fromUtf8("été")};
    // The typed letters are lower-case and the keywords come back in capitals, so the match
    // ignores case here.
    QTest::newRow("language keywords") << "query.txt" << QByteArray("se") << QStringList{"--language", "sql", "--at", "2"}
                                       << QStringList{"SELECT", "SET"};
    // Offset 6 is behind the space, where no word has been started.
    QTest::newRow("nothing to offer") << "none.txt" << QByteArray("alpha ") << QStringList{"--at", "6"} << QStringList{};
}

void TestCompleteCommand::candidates() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);
    const Run run = kelpadCli(QStringList{"complete"} + options + QStringList{write(name, bytes)}, dir.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QStringList got;
    for (const QJsonValue& value : QJsonDocument::fromJson(run.out).array())
        got.append(value.toString());
    QCOMPARE(got, expected);
}

// Wrong arguments end with 2, including an offset that does not fit the text; a file that cannot
// be opened ends with 1.
void TestCompleteCommand::refusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("no offset") << QStringList{"FILE"} << 2 << "--at OFFSET is required";
    QTest::newRow("offset not a number") << QStringList{"--at", "x", "FILE"} << 2 << "OFFSET must be";
    // The text these rows use is `abc`, three units long.
    QTest::newRow("offset beyond the text") << QStringList{"--at", "99", "FILE"} << 2 << "beyond the end";
    QTest::newRow("unknown language") << QStringList{"--language", "klingon", "--at", "1", "FILE"} << 2 << "unknown language";
    QTest::newRow("missing file") << QStringList{"--at", "0", "MISSING"} << 1 << "Couldn't open missing.txt";
}

void TestCompleteCommand::refusals() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString file = write(QStringLiteral("short.txt"), "abc");
    // This path is put together but never written, so opening it has to fail.
    args.replaceInStrings(QStringLiteral("MISSING"), dir.filePath(QStringLiteral("missing.txt")));
    args.replaceInStrings(QStringLiteral("FILE"), file);
    const Run run = kelpadCli(QStringList{"complete"} + args, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // A refusal prints nothing on standard output, so a caller that reads it gets no partial list.
    QCOMPARE(run.out, QByteArray());
}

QTEST_GUILESS_MAIN(TestCompleteCommand)
#include "tst_CompleteCommand.moc"
