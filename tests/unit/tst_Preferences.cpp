/*
 * Checks the preference stores: the one kept in a JSON file and the in-memory one used in its
 * place. Each preference is saved as an object whose single key names the value's type, and typed
 * reads go by that type. The tests write through a store and then look at the raw file or open a
 * second store on the same path, which shows what really reached the disk. They also edit the file
 * from outside to check that a store picks up foreign changes, keeps entries it cannot read and
 * moves a damaged file aside before writing.
 */
#include "platform/JsonPreferences.h"
#include "platform/Log.h"
#include "tests/support/MemoryPreferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {
// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the callers.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rewrites the file in place instead of replacing it, as another program might.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QJsonObject fileObject(const QString& path) {
    return QJsonDocument::fromJson(readAll(path)).object();
}
} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
    QTemporaryDir config;
    QString path;

private slots:
    void initTestCase() {
        // Must be set before anything asks where the store lives.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Drops log output during the tests; the one test that reads a message installs its own
        // sink for a moment and then puts this one back.
        Log::setSink([](const QString&) {});
    }

    void init() {
        // Runs before each test and each data row. The row's tag and the function's name give each
        // its own folder, so no test finds a file left by another.
        path = config.path() + QStringLiteral("/case/") + QTest::currentDataTag() +
               QTest::currentTestFunction() + QStringLiteral("/preferences.json");
    }

    void sharedStoreLivesUnderXdgConfigHome() {
        QCOMPARE(JsonPreferences::defaultPath(), config.path() + QStringLiteral("/kelpad/preferences.json"));
        Preferences::shared().setValue(QStringLiteral("wordWrap"), true);
        QCOMPARE(fileObject(JsonPreferences::defaultPath()).value(QStringLiteral("wordWrap")).toObject(),
                 (QJsonObject{{QStringLiteral("flag"), true}}));

        // setShared hands back the store it replaces, and the caller now owns it. The cast shows
        // that the default store is the file one; the new store starts empty, so the flag is gone.
        std::unique_ptr<Preferences> file = Preferences::setShared(std::make_unique<MemoryPreferences>());
        QVERIFY(dynamic_cast<JsonPreferences*>(file.get()));
        QVERIFY(!Preferences::shared().flag(QStringLiteral("wordWrap")));
        // With no store set, shared() goes back to the saved preferences and finds the flag
        // written above.
        Preferences::setShared(nullptr);
        QCOMPARE(Preferences::shared().flag(QStringLiteral("wordWrap")), std::optional<bool>(true));
    }

    void valuesKeepTheirType_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("flag") << QVariant(false) << QByteArray(R"({"flag":false})");
        QTest::newRow("int becomes integer") << QVariant(0x336699) << QByteArray(R"({"integer":3368601})");
        // A JSON number read as a double keeps 53 bits, so 2^62 + 1 would lose its last bit; it is
        // written as a string under the same "integer" key.
        QTest::newRow("integer beyond double precision")
            << QVariant(qint64(1) << 62 | 1) << QByteArray(R"({"integer":"4611686018427387905"})");
        // The number is written as 13, without a fraction; the "real" key is what keeps it from
        // coming back as an integer.
        QTest::newRow("real") << QVariant(13.0) << QByteArray(R"({"real":13})");
        // JSON has no number for infinity, so it is written as text.
        QTest::newRow("infinite real") << QVariant(-HUGE_VAL) << QByteArray(R"({"real":"-inf"})");
        QTest::newRow("text") << QVariant(QStringLiteral("Fira Code é"))
                              << QByteArray(R"({"text":"Fira Code é"})");
        // The length is passed because the bytes include a zero, which would end a plain C string;
        // the file holds them as Base64.
        QTest::newRow("data") << QVariant(QByteArray("[\0\xff]", 4)) << QByteArray(R"({"data":"WwD/XQ=="})");
    }
    void valuesKeepTheirType() {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, entry);
        // The value in the form a store keeps, for example an int widened to the integer type.
        // Both stores must return this form, not the variant passed in.
        const QVariant expected = *Preferences::storable(value);
        JsonPreferences(path).setValue(QStringLiteral("key"), value);
        QCOMPARE(fileObject(path).value(QStringLiteral("key")).toObject(),
                 QJsonDocument::fromJson(entry).object());

        // A second store on the same path has to get the value from the file, not from the first
        // one's memory.
        JsonPreferences fresh(path);
        QCOMPARE(fresh.value(QStringLiteral("key")), expected);
        MemoryPreferences memory;
        memory.setValue(QStringLiteral("key"), value);
        QCOMPARE(memory.value(QStringLiteral("key")), expected);
    }

    void typedReadsRefuseOtherTypes() {
        MemoryPreferences store;
        store.setValue(QStringLiteral("flag"), true);
        store.setValue(QStringLiteral("size"), 14);
        store.setValue(QStringLiteral("name"), QStringLiteral("13"));
        QCOMPARE(store.flag(QStringLiteral("flag")), std::optional<bool>(true));
        // Nothing is converted between types: a flag is not 1, and the text "13" is not a number.
        // The one exception tested is an integer read as a real, 14 as 14.0.
        QVERIFY(!store.integer(QStringLiteral("flag")));
        QVERIFY(!store.integer(QStringLiteral("name")));
        QCOMPARE(store.real(QStringLiteral("size")), std::optional<double>(14.0));
        QVERIFY(!store.text(QStringLiteral("size")));
        QVERIFY(!store.data(QStringLiteral("name")));
        QVERIFY(!store.flag(QStringLiteral("absent")));

        QString logged;
        const Log::Sink previous = Log::setSink([&](const QString& line) { logged = line; });
        // A string list is not a storable type: the call logs a line naming the key and leaves the
        // old value "13" in place.
        store.setValue(QStringLiteral("name"), QStringList{QStringLiteral("x")});
        // The sink writes to a local variable by reference, so it must be removed before this
        // function returns.
        Log::setSink(previous);
        QVERIFY(logged.contains(QLatin1String("name")));
        QCOMPARE(store.text(QStringLiteral("name")), std::optional<QString>(QStringLiteral("13")));
        // Setting an invalid variant removes the entry.
        store.setValue(QStringLiteral("name"), QVariant());
        QVERIFY(!store.value(QStringLiteral("name")).isValid());
    }

    void changesByAnotherProcessAreSeen() {
        JsonPreferences store(path);
        store.setValue(QStringLiteral("mine"), 1);
        QVERIFY(QFileInfo(path).isFile()); // folder made on first write

        // Same size, rewritten in place: only the modification time or inode differs.
        QJsonObject other = fileObject(path);
        other.insert(QStringLiteral("mine"), QJsonObject{{QStringLiteral("integer"), 2}});
        other.insert(QStringLiteral("theirs"), QJsonObject{{QStringLiteral("text"), QStringLiteral("x")}});
        // Lets the clock move on, so that the rewrite can get a different modification time.
        QTest::qWait(5);
        writeAll(path, QJsonDocument(other).toJson());
        QCOMPARE(store.integer(QStringLiteral("mine")), std::optional<qint64>(2));

        // Writing one key must keep what the other process added: the store saves its change on
        // top of the file's present content, not over it.
        store.setValue(QStringLiteral("more"), true);
        QCOMPARE(JsonPreferences(path).text(QStringLiteral("theirs")),
                 std::optional<QString>(QStringLiteral("x")));
        store.remove(QStringLiteral("theirs"));
        QVERIFY(!JsonPreferences(path).value(QStringLiteral("theirs")).isValid());
        QCOMPARE(JsonPreferences(path).flag(QStringLiteral("more")), std::optional<bool>(true));
    }

    void unreadableEntriesAreKept() {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // "future" has a type key the store does not know, and "plain" is not an object at all.
        // Both read as absent, yet a later write must carry them over unchanged, so that another
        // program's entries survive.
        writeAll(path, R"({"future": {"colour": [1, 2]}, "plain": 5, "ok": {"flag": true}})");
        JsonPreferences store(path);
        QVERIFY(!store.value(QStringLiteral("future")).isValid());
        QVERIFY(!store.value(QStringLiteral("plain")).isValid());
        store.setValue(QStringLiteral("new"), 1.5);
        const QJsonObject saved = fileObject(path);
        QCOMPARE(saved.value(QStringLiteral("plain")), QJsonValue(5));
        QVERIFY(saved.value(QStringLiteral("future")).isObject());
        QCOMPARE(store.flag(QStringLiteral("ok")), std::optional<bool>(true));
    }

    void damagedFileIsMovedAsideNeverOverwritten() {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The first backup name is already taken, so the store has to pick the next free one,
        // ".damaged.1", and leave this copy alone.
        writeAll(path + QStringLiteral(".damaged"), "an older damaged copy");
        const QByteArray damaged = R"({"wordWrap": {"flag": tru)";
        writeAll(path, damaged);

        JsonPreferences store(path);
        QVERIFY(!store.value(QStringLiteral("wordWrap")).isValid());
        QCOMPARE(readAll(path), damaged); // reading alone changes nothing
        // The first write moves the damaged file away and starts a new one, which therefore holds
        // only this key.
        store.setValue(QStringLiteral("darkEditor"), true);
        QCOMPARE(readAll(path + QStringLiteral(".damaged")), QByteArray("an older damaged copy"));
        QCOMPARE(readAll(path + QStringLiteral(".damaged.1")), damaged);
        QCOMPARE(fileObject(path).keys(), QStringList{QStringLiteral("darkEditor")});

        // The same store object meets a second bad file. "darkEditor" was replaced along with the
        // old content, so it reads as absent, and the next write uses ".damaged.2".
        writeAll(path, "[1, 2]"); // valid JSON but not an object
        QVERIFY(!store.value(QStringLiteral("darkEditor")).isValid());
        store.setValue(QStringLiteral("wordWrap"), false);
        QCOMPARE(readAll(path + QStringLiteral(".damaged.2")), QByteArray("[1, 2]"));
        QCOMPARE(JsonPreferences(path).flag(QStringLiteral("wordWrap")), std::optional<bool>(false));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_Preferences.moc"
