/*
 * Runs the highlight command of kelpad-cli on a fixture file and checks the terminal colours it
 * prints. A test first puts preferences into the JSON store that the child will read, then starts
 * the child and looks for the expected colour sequences in its output. Removing those sequences
 * must give back the fixture byte for byte. The store is deleted before each row, so settings
 * never carry over from one to the next.
 */
#include "platform/JsonPreferences.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

const QString fixture = QStringLiteral(KELPAD_FIXTURES "/highlight/greet.py");

QByteArray readFixture() {
    QFile file(fixture);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the 24-bit foreground sequence from a 0xRRGGBB value: 0x7137A5 becomes 113;55;165 between
// the prefix and the final m.
QByteArray foreground(quint32 rgb) {
    return "\x1b[38;2;" + QByteArray::number((rgb >> 16) & 0xFF) + ';' + QByteArray::number((rgb >> 8) & 0xFF) + ';' +
           QByteArray::number(rgb & 0xFF) + 'm';
}

// Removes colour and reset sequences alike, since both are digits and semicolons between ESC [ and
// m. The bytes pass through QString, so the text has to be valid UTF-8 to come back unchanged.
QByteArray withoutEscapes(QByteArray bytes) {
    static const QRegularExpression sgr(QStringLiteral("\x1b\\[[0-9;]*m"));
    return QString::fromUtf8(bytes).remove(sgr).toUtf8();
}
} // namespace

class TestHighlightCli : public QObject {
    Q_OBJECT

    QTemporaryDir config_;

    Run cli(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KELPAD_CLI), args);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }

    // The path must match the place where the child looks once XDG_CONFIG_HOME is set to config_;
    // otherwise stored values would have no effect on it.
    JsonPreferences store() { return JsonPreferences(config_.path() + QStringLiteral("/kelpad/preferences.json")); }

private slots:
    void init() { QFile::remove(config_.path() + QStringLiteral("/kelpad/preferences.json")); }

    // Colours from the store or --theme; the text itself comes through unchanged.
    void colours_data() {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("keywordDef"); // how "def" is printed
        QTest::addColumn<QByteArray>("start");      // how the output begins: the comment colour
        QTest::newRow("default theme") << QVariantMap{} << QStringList{}
                                       << foreground(0x7137A5) + "def" << foreground(0x68776B) + "# greet";
        QTest::newRow("stored dark studio")
            << QVariantMap{{"syntaxTheme", "Studio"}, {"darkEditor", true}} << QStringList{}
            << foreground(0xC586C0) + "def" << foreground(0x6A9955) + "#";
        // Only the keyword colour is replaced: the comment colour is still the one of the default
        // theme row.
        QTest::newRow("stored override") << QVariantMap{{"syntaxColor.light.keyword", qint64(0x102030)}} << QStringList{}
                                         << foreground(0x102030) + "def" << foreground(0x68776B) + "#";
        QTest::newRow("theme option over stored theme")
            << QVariantMap{{"syntaxTheme", "Paper"}} << QStringList{"--theme", "Nord"}
            << foreground(0x81A1C1) + "def" << foreground(0xAAB7CA) + "#";
        // The option names a theme but says nothing about light or dark, so that choice still
        // comes from the store.
        QTest::newRow("theme option keeps the stored dark flag")
            << QVariantMap{{"darkEditor", true}} << QStringList{"--theme", "Classic"}
            << foreground(0xD5A4F5) + "def" << foreground(0x8DB69A) + "#";
        // One colour covers the comment, the newline and the code after it, so "def" appears with
        // no sequence of its own in front.
        QTest::newRow("plain text has no spans")
            << QVariantMap{{"syntaxTheme", "Nord"}} << QStringList{"--language", "plain"}
            << QByteArray("def") << foreground(0xECEFF4) + "# greet\ndef greet(name):";
    }

    void colours() {
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, keywordDef);
        QFETCH(QByteArray, start);
        // The child reads the preferences from disk, so the values have to be in the file before
        // it starts.
        JsonPreferences prefs = store();
        for (auto it = stored.begin(); it != stored.end(); ++it)
            prefs.setValue(it.key(), it.value());

        const Run run = cli(QStringList{QStringLiteral("highlight")} + options + QStringList{fixture});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(start), run.out.constData());
        QVERIFY2(run.out.contains(keywordDef), run.out.constData());
        // The final reset keeps the last colour from spilling into whatever the terminal prints
        // next.
        QVERIFY(run.out.endsWith("\x1b[0m"));
        // readFixture() returns nothing if the file cannot be read; this then fails, because the
        // output was already seen to start with text.
        QCOMPARE(withoutEscapes(run.out), readFixture());
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QStringList{} << 2 << QStringLiteral("no file given");
        QTest::newRow("two files") << QStringList{fixture, fixture} << 2 << QStringLiteral("one file only");
        QTest::newRow("theme without a name") << QStringList{fixture, "--theme"} << 2 << QStringLiteral("--theme needs a value");
        // Theme names are case-sensitive: "Nord" is accepted in the colour rows.
        QTest::newRow("unknown theme") << QStringList{"--theme", "nord", fixture} << 2 << QStringLiteral("unknown theme \"nord\"");
        QTest::newRow("unknown language") << QStringList{"--language", "klingon", fixture} << 2 << QStringLiteral("unknown language \"klingon\"");
        QTest::newRow("unknown option") << QStringList{"--dark", fixture} << 2 << QStringLiteral("unknown option --dark");
        // The message gives the file name without its folder.
        QTest::newRow("missing file") << QStringList{config_.path() + "/none.py"} << 1 << QStringLiteral("Couldn't open none.py");
    }

    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = cli(QStringList{QStringLiteral("highlight")} + args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestHighlightCli)
#include "tst_highlight_cli.moc"
