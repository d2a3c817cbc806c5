/*
 * Checks how kelpad-cli lists, detects, imports and removes languages, with a new child process
 * for each command. Imported languages outlive the process in a temporary configuration folder, so
 * an import made by one call is seen by the next. cleanup() removes them after each row. For
 * refused commands the whole folder is read before and after, and the two snapshots must be equal.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};
} // namespace

class TestLanguageCli : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QTemporaryDir files_;

    Run cli(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELPAD_CLI), args);
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(files_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

    // Everything under the config folder, so a refused import can be shown to change nothing.
    QMap<QString, QByteArray> configFiles() {
        // Maps full path to contents, so an added, deleted or altered file makes two snapshots
        // differ. Hidden files are read as well, which would reveal a leftover temporary file.
        QMap<QString, QByteArray> files;
        QDirIterator it(config_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(file.fileName(), file.readAll());
        }
        return files;
    }

    QStringList menuNames() {
        QStringList names;
        // Asks a new process each time, so the names reflect what is stored on disk at that
        // moment.
        for (const QJsonValue& v : QJsonDocument::fromJson(cli({"languages"}).out).array())
            names.append(v[QStringLiteral("name")].toString());
        return names;
    }

private slots:
    // Runs after each row, failed ones included. Without it the name "Mine" would still be taken
    // when the next row imports it.
    void cleanup() { cli({"remove-custom"}); }

    void languagesInMenuOrder() {
        const Run run = cli({"languages"});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray languages = QJsonDocument::fromJson(run.out).array();
        QVERIFY(languages.size() > 200);
        const QJsonObject plain = languages.first().toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the
        // program prints. An extra or missing key fails the comparison.
        QCOMPARE(plain.keys(), (QStringList{"extensions", "filenames", "grammar", "id", "keywords", "name"}));
        QCOMPARE(plain[QStringLiteral("id")].toString(), QStringLiteral("plain"));
        QCOMPARE(plain[QStringLiteral("grammar")].toString(), QString());
    }

    void detect_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("id");
        // The path does not exist, so the name alone has to be enough.
        QTest::newRow("by extension of a missing file") << QStringList{"/nowhere/x.py"} << "python";
        QTest::newRow("by the text of the file") << QStringList{"@shebang"} << "ruby";
        QTest::newRow("text file without path") << QStringList{"--text-file", "@shebang"} << "ruby";
        // The name wins over the text: the interpreter line says ruby, yet the answer is makefile.
        QTest::newRow("text file with path") << QStringList{"--text-file", "@shebang", "Makefile"} << "makefile";
        QTest::newRow("nothing") << QStringList{} << "plain";
    }
    void detect() {
        QFETCH(QStringList, args);
        QFETCH(QString, id);
        // The rows hold a placeholder because the real path is known only once the file is
        // written. The name "script" has no extension, so ruby can come only from its first line.
        args.replaceInStrings(QStringLiteral("@shebang"), write(QStringLiteral("script"), "#!/usr/bin/env ruby\nputs 1\n"));
        const Run run = cli(QStringList{"detect"} + args);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out).object()[QStringLiteral("id")].toString(), id);
    }

    void importDetectAndRemove() {
        const QString file = write(QStringLiteral("mine.json"), R"({"name":"Mine","extensions":["py"],"keywords":["x"]})");
        const Run imported = cli({"import", file});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(imported.out).object(),
                 (QJsonObject{{"id", "custom:Mine"}, {"name", "Mine"}}));
        QVERIFY(menuNames().contains(QStringLiteral("Mine")));
        // The extension py also belongs to the built-in Python, as the detect rows show, so an
        // imported language takes precedence.
        QCOMPARE(QJsonDocument::fromJson(cli({"detect", "x.py"}).out).object()[QStringLiteral("id")].toString(),
                 QStringLiteral("custom:Mine"));
        QCOMPARE(cli({"remove-custom"}).exitCode, 0);
        QVERIFY(!menuNames().contains(QStringLiteral("Mine")));
    }

    void badImportChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = R"({"name":"Other","extensions":[],"keywords":[]})";
        QTest::newRow("array") << "[" + good + "]" << "top level must be an object";
        // The first 25 bytes end inside the key "extensions", and the reported offset is the point
        // where the text stops.
        QTest::newRow("truncated JSON") << good.left(25) << "offset 25";
        QTest::newRow("wrong type") << QByteArray(R"({"name":"Other","extensions":"md","keywords":[]})")
                                    << "\"extensions\" must be an array of strings";
        // Spaces after the object are valid JSON, so the 1048576 added bytes can be refused for
        // nothing but their size.
        QTest::newRow("1 MB") << good + QByteArray(1 << 20, ' ') << "Invalid definition: use a unique name";
        QTest::newRow("built-in name") << QByteArray(R"({"name":"python","extensions":[],"keywords":[]})")
                                       << "See the example JSON.";
    }
    void badImportChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // A valid language is imported first, so that the snapshot holds something a bad import
        // could damage.
        QCOMPARE(cli({"import", write(QStringLiteral("mine.json"), R"({"name":"Mine","extensions":[],"keywords":[]})")}).exitCode, 0);
        const auto before = configFiles();
        const Run run = cli({"import", write(QStringLiteral("bad.json"), bytes)});
        QCOMPARE(run.exitCode, 1);
        // The first line is the same for each failed import; the reason follows below it.
        QVERIFY2(run.err.startsWith(QStringLiteral("Could not import language\n")), qPrintable(run.err));
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(configFiles(), before);
    }

    void importRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Exit code 2 stands for wrong arguments, 1 for a file that cannot be imported.
        QTest::newRow("no file") << QStringList{"import"} << 2;
        QTest::newRow("two files") << QStringList{"import", "a", "b"} << 2;
        QTest::newRow("missing file") << QStringList{"import", "/nowhere/x.json"} << 1;
        QTest::newRow("folder") << QStringList{"import", "/"} << 1;
        // An option cut short is refused and not taken for --text-file.
        QTest::newRow("unknown detect option") << QStringList{"detect", "--text"} << 2;
        QTest::newRow("languages takes nothing") << QStringList{"languages", "x"} << 2;
    }
    void importRefusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const auto before = configFiles();
        const Run run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        // Both rows with code 1 are imports, so this heading applies to them; the usage errors
        // have other texts.
        if (exitCode == 1)
            QVERIFY2(run.err.startsWith(QStringLiteral("Could not import language\n")), qPrintable(run.err));
        QCOMPARE(configFiles(), before);
    }
};

QTEST_GUILESS_MAIN(TestLanguageCli)
#include "tst_language_cli.moc"
