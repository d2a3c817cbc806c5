/*
 * Installs the built tree into a temporary prefix with cmake and checks the result: the files are
 * in place, the desktop and metainfo files pass their validators, and the installed kelpad-cli
 * runs. A last test builds a Debian package, reads its dependencies and runs the program unpacked
 * from it. External programs go through run(), and tests whose tools are not installed are
 * skipped. The build directory must already be built, since the install step only copies from it.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The installed tree and the Debian package, checked the way a distribution would.
class InstallTest : public QObject {
    Q_OBJECT

    struct Run {
        int exitCode = -1;
        QString out;
    };

    // Returns -1 when the program crashes, cannot be started or takes longer than four minutes. An
    // empty dir leaves the child in the directory of the test.
    static Run run(const QString& program, const QStringList& args, const QString& dir = {}) {
        QProcess process;
        // Errors land in the same text as normal output, so a failed check can show them.
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!dir.isEmpty())
            process.setWorkingDirectory(dir);
        process.start(program, args);
        if (!process.waitForFinished(240000))
            return {-1, QStringLiteral("timed out")};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    QTemporaryDir prefix;

private slots:
    void initTestCase() {
        QVERIFY(prefix.isValid());
        // If this fails, Qt Test does not run the other tests, which all count on a working
        // install.
        const Run install = run(QStringLiteral("cmake"),
                                {QStringLiteral("--install"), QStringLiteral(KELPAD_BUILD_DIR),
                                 QStringLiteral("--prefix"), prefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out));
    }

    void layout_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("editor") << "bin/kelpad";
        QTest::newRow("companion") << "bin/kelpad-cli";
        QTest::newRow("desktop entry") << "share/applications/net.ostbrook.Kelpad.desktop";
        QTest::newRow("metainfo") << "share/metainfo/net.ostbrook.Kelpad.metainfo.xml";
        QTest::newRow("icon") << "share/icons/hicolor/scalable/apps/net.ostbrook.Kelpad.svg";
        QTest::newRow("editor manual") << "share/man/man1/kelpad.1";
        QTest::newRow("companion manual") << "share/man/man1/kelpad-cli.1";
    }
    void layout() {
        QFETCH(QString, path);
        // Existence is all that is checked; on failure the message is the path relative to the
        // prefix.
        QVERIFY2(QFile::exists(prefix.filePath(path)), qPrintable(path));
    }

    void validators_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate"
            << QStringList{prefix.filePath(QStringLiteral("share/applications/net.ostbrook.Kelpad.desktop"))};
        // With --no-net the validator does not try to reach the addresses in the file, so the
        // result does not depend on a network.
        QTest::newRow("appstreamcli")
            << "appstreamcli"
            << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                           prefix.filePath(QStringLiteral("share/metainfo/net.ostbrook.Kelpad.metainfo.xml"))};
    }
    void validators() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        // The skip covers the current row only, so the other validator still runs if it is
        // present.
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP("validator not installed");
        const Run result = run(program, args);
        QVERIFY2(result.exitCode == 0, qPrintable(result.out));
    }

    // The installed companion runs from its prefix, with its resources compiled in, from any folder.
    void installedCompanionFindsItsResources() {
        QTemporaryDir elsewhere;
        QFile source(elsewhere.filePath(QStringLiteral("hello.c")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("int main(void) { return 0; } /* done */\n");
        // Closing writes out the buffered text; before that the child could find an empty file.
        source.close();
        // The child runs in a folder unrelated to both source and prefix, so a resource looked up
        // by a relative path would not be found.
        const Run result = run(prefix.filePath(QStringLiteral("bin/kelpad-cli")),
                               {QStringLiteral("spans"), source.fileName()}, elsewhere.path());
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QLatin1String("\"keyword\"")), qPrintable(result.out));
        QVERIFY2(result.out.contains(QLatin1String("\"comment\"")), qPrintable(result.out));
    }

    // The package's Depends come from the libraries actually linked, and the packaged
    // companion colours a file.
    void debianPackage() {
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-shlibdeps")).isEmpty())
            QSKIP("dpkg-dev not installed");
        QTemporaryDir out;
        // The package is written to a temporary folder by -B, so the directory listed below holds
        // no packages from earlier builds.
        const Run pack = run(QStringLiteral("cpack"),
                             {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                              QStringLiteral("--config"),
                              QStringLiteral(KELPAD_BUILD_DIR "/CPackConfig.cmake")},
                             QStringLiteral(KELPAD_BUILD_DIR));
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.out));
        const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")});
        // Exactly one is expected, because the steps below take the first name in the list.
        QCOMPARE(debs.size(), 1);
        const QString deb = out.filePath(debs.first());

        const Run depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
        QCOMPARE(depends.exitCode, 0);
        // Matching is by substring, since package names can carry more: "libicu" is followed by a
        // version number in Debian.
        for (const char* library : {"libqt6core6", "libqt6widgets6", "libicu", "libjavascriptcoregtk-4.1"})
            QVERIFY2(depends.out.contains(QLatin1String(library)), qPrintable(depends.out));

        QTemporaryDir root;
        // Extracting with -x only unpacks the files. Nothing is installed on the system and no
        // root rights are needed, but the dependencies are not fetched either, so the libraries
        // must already be there.
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.path()}).exitCode, 0);
        QFile source(root.filePath(QStringLiteral("sample.py")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("def f():\n    return 'x'  # note\n");
        source.close();
        // The package puts its files under usr, unlike the prefix used above, where bin is at the
        // top.
        const Run highlight = run(root.filePath(QStringLiteral("usr/bin/kelpad-cli")),
                                  {QStringLiteral("highlight"), source.fileName()}, root.path());
        QCOMPARE(highlight.exitCode, 0);
        QVERIFY2(highlight.out.contains(QLatin1String("\x1b[38;2;")), qPrintable(highlight.out));
        QVERIFY(highlight.out.contains(QLatin1String("note")));
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
