/*
 * Runs the built kelpad-cli as a child process and checks its exit code, output and error text.
 * `initTestCase` writes the one small text that later tests search or pass as an operand, and
 * `cli` starts the program with the given arguments. The expected offsets in `optionForms` depend
 * on the exact bytes of that text.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// What every subcommand shares: --help, and one way of reading options and operands.
namespace {
struct Run {
    int exitCode = -1;
    QString out, err;
};
} // namespace

class TestCliUsage : public QObject {
    Q_OBJECT
    QTemporaryDir scratch;
    QString file;

    Run cli(const QStringList& args) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the program's configuration into the scratch folder, so the preferences of
        // whoever runs the tests neither influence the results nor get changed.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KELPAD_CLI), args);
        process.waitForFinished(30000);
        // A crash is reported as -1, which matches none of the exit codes the tests expect.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase() {
        QVERIFY(scratch.isValid());
        file = scratch.filePath(QStringLiteral("text.txt"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // `x` stands at offsets 2 and 8 and `--x` at 0. The bytes reach the disk when `out` is
        // closed at the end of this function, before a child process reads them.
        out.write("--x and x\n");
    }

    // Every subcommand of the overview answers --help with what it does and its usage.
    void helpDescribesEverySubcommand() {
        const Run overview = cli({QStringLiteral("--help")});
        QCOMPARE(overview.exitCode, 0);
        QStringList names;
        // Subcommands are the lines indented by two spaces. Trimming comes first, as the leading
        // spaces would otherwise make the first section empty.
        for (const QString& line : overview.out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("  ")))
                names.append(line.trimmed().section(QLatin1Char(' '), 0, 0));
        // Without a lower bound, a changed overview layout could leave the list empty and the loop
        // below would pass without checking anything.
        QVERIFY(names.size() >= 13);
        for (const QString& name : std::as_const(names)) {
            // The unknown option would be a usage error by itself; exit code 0 shows that --help
            // takes precedence over it.
            const Run help = cli({name, QStringLiteral("--help"), QStringLiteral("--no-such-option")});
            QCOMPARE(help.exitCode, 0);
            const QStringList lines = help.out.trimmed().split(QLatin1Char('\n'));
            // The last line is the usage and the first a description, with room for one more line
            // between them.
            QVERIFY2(lines.size() == 2 || lines.size() == 3, qPrintable(help.out));
            QVERIFY2(lines.last().startsWith(QStringLiteral("usage: kelpad-cli ") + name), qPrintable(help.out));
            QVERIFY2(!lines.first().startsWith(QLatin1String("usage:")), qPrintable(help.out));
        }
    }

    void encodeHelpSaysHowInIsRead() {
        const Run help = cli({QStringLiteral("encode"), QStringLiteral("--help")});
        QVERIFY2(help.out.contains(QLatin1String("decoded as Kelpad opens a file")), qPrintable(help.out));
        QVERIFY2(help.out.contains(QLatin1String("U+FEFF")), qPrintable(help.out));
    }

    void wrongUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("value missing at the end") << QStringList{"symbols", "FILE", "--language"} << "--language needs an id";
        QTest::newRow("flag given a value") << QStringList{"encode", "--bom=yes", "--newline", "LF", "a", "b"}
                                            << "--bom takes no value";
        QTest::newRow("unknown option") << QStringList{"folds", "--fast", "FILE"} << "unknown option --fast";
        QTest::newRow("option of another subcommand") << QStringList{"spans", "--all", "FILE"} << "unknown option --all";
        QTest::newRow("unknown option with a value") << QStringList{"spans", "--speed=9", "FILE"} << "unknown option --speed";
        QTest::newRow("no operand") << QStringList{"symbols"} << "no file given";
        QTest::newRow("one operand too many") << QStringList{"decode", "FILE", "FILE"} << "one file only";
        // `LF` is consumed as the value of --newline, which leaves `a` as the single operand where
        // two are needed.
        QTest::newRow("operands of two") << QStringList{"encode", "--newline", "LF", "a"} << "needs an IN and an OUT";
        QTest::newRow("takes none") << QStringList{"remove-custom", "x"} << "takes no arguments";
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        // FILE is a placeholder for the real path, replaced wherever it occurs in an argument.
        args.replaceInStrings(QStringLiteral("FILE"), file);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        const QStringList lines = run.err.split(QLatin1Char('\n'));
        // `value` gives an empty string for a line that does not exist, so too short an error text
        // fails the comparison instead of reading past the list.
        QCOMPARE(lines.value(0), QStringLiteral("kelpad-cli %1: %2").arg(args.first(), problem));
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("usage: kelpad-cli ") + args.first()), qPrintable(run.err));
    }

    // Options may stand anywhere, take "=VALUE", and "--" leaves the rest as operands.
    void optionForms() {
        // The same search with the option before and behind the operands; both must print the same
        // matches.
        const Run inline_ = cli({QStringLiteral("find"), QStringLiteral("--case"), QStringLiteral("x"), file});
        const Run spelledOut = cli({QStringLiteral("find"), QStringLiteral("x"), file, QStringLiteral("--case")});
        QCOMPARE(inline_.exitCode, 0);
        QCOMPARE(spelledOut.out, inline_.out);
        QCOMPARE(inline_.out, QStringLiteral("[[2,1],[8,1]]\n"));

        // Without `--` the pattern `--x` would itself be read as an option. The match covers its
        // three characters from offset 0.
        const Run dashed = cli({QStringLiteral("find"), QStringLiteral("--"), QStringLiteral("--x"), file});
        QCOMPARE(dashed.exitCode, 0);
        QCOMPARE(dashed.out, QStringLiteral("[[0,3]]\n"));

        // The text defines nothing in Python, so an accepted option leads to an empty list and not
        // to an error.
        const Run equals = cli({QStringLiteral("symbols"), QStringLiteral("--language=python"), file});
        QCOMPARE(equals.exitCode, 0);
        QCOMPARE(equals.out, QStringLiteral("[]\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliUsage)
#include "tst_CliUsage.moc"
