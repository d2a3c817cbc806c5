// Any bytes as the preference file: every value read keeps its type and survives being written
// back; a change keeps every other entry exactly as it was, and a damaged file is moved aside
// byte for byte instead of being overwritten.
#include "fuzz/FuzzSupport.h"
#include "platform/JsonPreferences.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cmath>

namespace {
// Created once at start-up and shared by all inputs, so each run has to empty it first.
QTemporaryDir* folder = nullptr;

// The types are compared first because QVariant's own comparison converts between numbers and
// would call 7 and 7.0 equal. NaN needs its own case, since it never equals itself.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::Double && std::isnan(a.toDouble()))
        return std::isnan(b.toDouble());
    return a == b;
}

// The file is closed on return, so the bytes are in place before a store opens the same path.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), path);
    return file.readAll();
}

void checkRead(const Preferences& store, const QString& key) {
    const QVariant value = store.value(key);
    if (!value.isValid())
        return;
    const std::optional<QVariant> storable = Preferences::storable(value);
    FUZZ_CHECK(storable && sameValue(*storable, value), key);
    FUZZ_CHECK(sameValue(JsonPreferences::decodeEntry(JsonPreferences::encodeEntry(value)), value), key);
    // Just the getter for the stored type may answer. For a double such as 7.5, all four must
    // return nothing.
    FUZZ_CHECK(store.flag(key).has_value() == (value.typeId() == QMetaType::Bool));
    FUZZ_CHECK(store.integer(key).has_value() == (value.typeId() == QMetaType::LongLong));
    FUZZ_CHECK(store.text(key).has_value() == (value.typeId() == QMetaType::QString));
    FUZZ_CHECK(store.data(key).has_value() == (value.typeId() == QMetaType::QByteArray));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setSink([](const QString&) {});
    folder = new QTemporaryDir();
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = folder->filePath(QStringLiteral("preferences.json"));
    // A .damaged copy left by an earlier input could otherwise satisfy the check for this one.
    for (const QString& name : QDir(folder->path()).entryList(QDir::Files))
        QFile::remove(folder->filePath(name));
    const QByteArray bytes = fuzzBytes(data, size);
    writeFile(path, bytes);

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // An array at the top level is valid JSON but holds no named entries, so it counts as damaged,
    // just like a parse error.
    const bool readable = error.error == QJsonParseError::NoError && document.isObject();
    const QJsonObject original = readable ? document.object() : QJsonObject();

    const QString added = QStringLiteral("fuzz.added");
    {
        // The block destroys the store before the file is read back, so even a write delayed until
        // its destructor would be seen.
        JsonPreferences store(path);
        for (const QString& key : original.keys())
            checkRead(store, key);
        store.setValue(added, qint64(7));
    }

    const QJsonDocument written = QJsonDocument::fromJson(readFile(path));
    FUZZ_CHECK(written.isObject());
    QJsonObject expected = original;
    // Replaces the value if the input already had an entry of this name, just as setValue() must.
    // That is also why the last loop skips this key.
    expected.insert(added, JsonPreferences::encodeEntry(qint64(7)));
    FUZZ_CHECK(written.object() == expected, QString::fromUtf8(written.toJson()));
    if (!readable)
        FUZZ_CHECK(readFile(path + QStringLiteral(".damaged")) == bytes);

    JsonPreferences reopened(path);
    FUZZ_CHECK(reopened.integer(added) == 7);
    for (const QString& key : original.keys())
        if (key != added)
            FUZZ_CHECK(sameValue(reopened.value(key), JsonPreferences::decodeEntry(original.value(key))), key);
    return 0;
}
