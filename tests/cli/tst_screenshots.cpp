/*
 * Runs the screenshot script once against the built editor and then checks the images it leaves in
 * a temporary folder: that each one loads, has the expected size, and that the dark one really is
 * darker. All tests read the output of initTestCase(), so without the X tools the whole class is
 * skipped.
 */
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// tools/screenshots.sh drives the real editor under a private X server; the README shows its images.
class ScreenshotsTest : public QObject {
    Q_OBJECT

    QTemporaryDir out;

    // Averages lightness from 0 to 1 over every seventh pixel in both directions, which for 1000
    // by 650 means 143 times 93 samples. An image that failed to load has no pixels and gives 0.
    static double meanLightness(const QImage& image) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7, ++count)
                sum += QColor(image.pixel(x, y)).lightnessF();
        return count ? sum / count : 0;
    }

private slots:
    void initTestCase() {
        for (const char* tool : {"xvfb-run", "Xvfb", "xauth", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
        QVERIFY(out.isValid());

        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Tells the script which editor binary to start.
        environment.insert(QStringLiteral("KELPAD"), QStringLiteral(KELPAD_APP));
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(KELPAD_SOURCE_DIR "/tools/screenshots.sh"), {out.path()});
        QVERIFY2(script.waitForFinished(120000), "the screenshot script did not finish");
        QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
                 script.readAll().constData());
    }

    void images_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"light", "dark", "folded", "find", "panels-light", "panels-dark"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void images() {
        QFETCH(QString, name);
        const QImage image(out.filePath(name + QStringLiteral(".png")));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), QSize(1000, 650));
    }

    void darkThemeIsDark() {
        const double light = meanLightness(QImage(out.filePath(QStringLiteral("light.png"))));
        const double dark = meanLightness(QImage(out.filePath(QStringLiteral("dark.png"))));
        // The gap must exceed 0.3: with a light mean of 0.9, the dark one has to be below 0.6.
        QVERIFY2(dark < light - 0.3, qPrintable(QStringLiteral("light %1, dark %2").arg(light).arg(dark)));
    }
};

QTEST_GUILESS_MAIN(ScreenshotsTest)
#include "tst_screenshots.moc"
