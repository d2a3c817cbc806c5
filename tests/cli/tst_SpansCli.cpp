/*
 * Runs the kelpad-cli program as a child process and compares the output and exit code of its
 * spans command with fixed answers. A test writes its input into one temporary folder, starts the
 * child through cli() with its configuration pointed at another, and checks what comes back. Both
 * folders last for the whole run, so a language imported by one test is still there for the tests
 * after it.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestSpansCli : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QTemporaryDir files_;

    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // An exit code of -1 with empty output means that the child did not start or did not finish
    // within a minute. Empty error text alone therefore proves nothing, and the tests also check
    // the exit code or the output.
    Run cli(const QStringList& args, const QHash<QString, QString>& extraEnv = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        // Applied after the folder setting, so a value given by the caller wins over it and over
        // the inherited environment.
        for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELPAD_CLI), args);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(files_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

private slots:
    void spans_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        const QString c = write(QStringLiteral("main.c"), "int x = 0x1F; // \"q\"\n");
        const QString script = write(QStringLiteral("run"), "#!/usr/bin/env python3\nx = 'a'\n");
        // A span is offset, length and kind, counted from the start of the text. In "int x =
        // 0x1F;" the number starts at 8 and is 4 long; the name x and the semicolon get no span.
        QTest::newRow("detected from the extension")
            << QStringList{"spans", c} << "[[0,3,\"keyword\"],[6,1,\"operator\"],[8,4,\"number\"],[14,6,\"comment\"]]\n";
        // The file name has no extension, so the first line has to tell the language. That line is
        // 22 long and its newline counts too, which puts x at 23 and the operator at 25.
        QTest::newRow("detected from the interpreter line")
            << QStringList{"spans", script} << "[[0,22,\"comment\"],[25,1,\"operator\"],[27,3,\"string\"]]\n";
        QTest::newRow("language given") << QStringList{"spans", "--language", "plain", c} << "[]\n";
    }
    void spans() {
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Run run = cli(args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, expected);
        QCOMPARE(run.exitCode, 0);
    }

    // A long text restarts the process with another heap first; its arguments, input and
    // answer must come through that unchanged.
    void longTextAnswersAsWithoutRestart() {
        // 30000 lines of 21 bytes make 630000 bytes.
        const QString c = write(QStringLiteral("long.h"), QByteArray("int x = 0x1F; // \"q\"\n").repeated(30000));
        const QStringList args{"spans", "--language", "c", c};
        const Run restarted = cli(args);
        const Run plain = cli(args, {{QStringLiteral("KELPAD_ENGINE_HEAP"), QStringLiteral("1")}});
        QCOMPARE(restarted.err, QString());
        QCOMPARE(restarted.exitCode, 0);
        QVERIFY(restarted.out.startsWith(QStringLiteral("[[0,3,\"keyword\"],[6,1,\"operator\"]")));
        QCOMPARE(restarted.out, plain.out);
    }

    void importedLanguage() {
        const QString definition = write(QStringLiteral("mine.json"),
                                         "{\"name\": \"Mine\", \"extensions\": [\"mine\"], \"keywords\": [\"go\"], \"lineComment\": \";\"}");
        QCOMPARE(cli({"import", definition}).exitCode, 0);
        const QString text = write(QStringLiteral("a.mine"), "go 'x' ; go\n");
        // The comment starts at the semicolon, offset 7, and takes in the 4 characters "; go", so
        // the second go is not reported as a keyword.
        const QString expected = "[[0,2,\"keyword\"],[3,3,\"string\"],[7,4,\"comment\"]]\n";
        QCOMPARE(cli({"spans", text}).out, expected);
        QCOMPARE(cli({"spans", "--language", "custom:Mine", text}).out, expected);
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString c = write(QStringLiteral("ok.c"), "int x;\n");
        // The length is passed because a plain literal would end at the zero byte and leave a
        // valid file with just "int" in it.
        const QString binary = write(QStringLiteral("nul.c"), QByteArray("int\0x;", 6));
        // Wrong arguments give exit code 2, a file that cannot be used gives 1.
        QTest::newRow("no file") << QStringList{"spans"} << 2 << "no file given";
        QTest::newRow("two files") << QStringList{"spans", c, c} << 2 << "one file only";
        QTest::newRow("language without id") << QStringList{"spans", c, "--language"} << 2 << "--language needs an id";
        QTest::newRow("unknown language") << QStringList{"spans", "--language", "klingon", c} << 2 << "unknown language \"klingon\"";
        QTest::newRow("unknown option") << QStringList{"spans", "--fast", c} << 2 << "unknown option --fast";
        QTest::newRow("missing file") << QStringList{"spans", files_.filePath("none.c")} << 1 << "Couldn't open none.c";
        QTest::newRow("not UTF-8 text") << QStringList{"spans", binary} << 1 << "Kelpad supports UTF-8 text files only.";
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestSpansCli)
#include "tst_SpansCli.moc"
