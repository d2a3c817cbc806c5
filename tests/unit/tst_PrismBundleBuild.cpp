/*
 * Runs the bundle generator under node on small made-up catalogues and checks its exit code, its
 * error text and whether it wrote a file. Each data row pairs a catalogue with the refusal it
 * should meet; the test passes the catalogue to build and compares the Run that comes back. The
 * rows share one temporary directory, so build has to clear what an earlier row left there.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The build generates the highlighting script with tools/build-prism-bundle.js; a catalogue
// grammar that names no Prism language stops it, so no language ships without colours.
class TestPrismBundleBuild : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    struct Run {
        // Neither expected code is -1, so a row whose catalogue could not be written fails.
        int exitCode = -1;
        QString errors;
        bool wrote = false;
    };

    Run build(const QByteArray& catalogue) {
        const QString cataloguePath = dir_.filePath(QStringLiteral("Languages.json"));
        const QString out = dir_.filePath(QStringLiteral("out/Prism.bundle.js"));
        // A bundle left by an accepted row would make a refused one look as if it had written
        // output.
        QFile::remove(out);
        QFile file(cataloguePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(catalogue);
        // Closing flushes the buffered bytes, so node reads the whole catalogue.
        file.close();
        QProcess node;
        node.start(QStringLiteral("node"), {QStringLiteral(KELPAD_SOURCE_DIR "/tools/build-prism-bundle.js"), QStringLiteral("--prism"),
                                            QStringLiteral("/usr/share/nodejs/prismjs"), QStringLiteral("--catalogue"), cataloguePath,
                                            QStringLiteral("--wrapper-dir"), QStringLiteral(KELPAD_SOURCE_DIR "/resources/prism"),
                                            QStringLiteral("--out"), out});
        node.waitForFinished(60000);
        return {node.exitCode(), QString::fromUtf8(node.readAllStandardError()), QFile::exists(out)};
    }

    // Both strings go into the JSON unescaped, so they must hold no quotes or backslashes.
    static QByteArray language(const char* id, const char* grammar) {
        return QByteArray("{\"id\":\"") + id + "\",\"name\":\"" + id + "\",\"grammar\":\"" + grammar +
               "\",\"extensions\":[],\"filenames\":[],\"keywords\":[]}";
    }

private slots:
    void grammars_data() {
        QTest::addColumn<QByteArray>("catalogue");
        // Empty when the build should succeed; otherwise a part of the expected error text, naming
        // the language id and the grammar as written.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("ids, aliases, custom and none") << "[" + language("a", "cpp") + "," + language("b", "html") + "," +
                                                              language("c", "custom") + "," + language("d", "") + "]"
                                                       << QString();
        QTest::newRow("unknown grammar") << "[" + language("py", "python") + "," + language("x", "klingon") + "]"
                                         << "x: \"klingon\"";
        QTest::newRow("case matters") << "[" + language("py", "Python") + "]" << "py: \"Python\"";
    }
    void grammars() {
        QFETCH(QByteArray, catalogue);
        QFETCH(QString, refusal);
        const Run run = build(catalogue);
        QCOMPARE(run.exitCode, refusal.isEmpty() ? 0 : 1);
        QCOMPARE(run.wrote, refusal.isEmpty());
        if (!refusal.isEmpty())
            QVERIFY2(run.errors.contains(refusal), qPrintable(run.errors));
    }
};

QTEST_GUILESS_MAIN(TestPrismBundleBuild)
#include "tst_PrismBundleBuild.moc"
