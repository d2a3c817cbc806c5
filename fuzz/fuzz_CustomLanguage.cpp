// Any bytes as an imported language definition, installed next to stored ones, and any bytes as
// the stored list itself: a refused definition changes nothing, an accepted one is stored exactly
// as decoded, last, once per name, and no other stored definition is lost.
#include "fuzz/FuzzSupport.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "syntax/CustomLanguage.h"

#include <QJsonDocument>

namespace {
const QString storeKey = QStringLiteral("customLanguages");

QByteArray json(const char* text) { return QByteArray(text); }

const QByteArray storedBefore = json(R"([{"name":"Alpha","extensions":["al"],"keywords":["if"]},)"
                                     R"({"name":"Beta","extensions":[],"keywords":[],"lineComment":"#"}])");

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool fits(const QString& item) { return !item.isEmpty() && !item.contains(QLatin1Char('\n')); }

void checkRules(const CustomLanguage& d) {
    FUZZ_CHECK(!d.name.trimmed().isEmpty());
    FUZZ_CHECK(d.extensions.size() <= 100 && d.keywords.size() <= 2000);
    FUZZ_CHECK(!d.filenames || d.filenames->size() <= 100);
    for (const QString& item : d.keywords + d.extensions + d.filenames.value_or(QStringList()))
        FUZZ_CHECK(fits(item), item);
    FUZZ_CHECK(d.blockCommentStart.has_value() == d.blockCommentEnd.has_value());
    for (const std::optional<QString>& delimiter : {d.lineComment, d.blockCommentStart, d.blockCommentEnd})
        FUZZ_CHECK(!delimiter || fits(*delimiter));
    const Result<CustomLanguage> reread = CustomLanguage::fromJson(d.toJson());
    FUZZ_CHECK(reread.ok() && *reread == d);
}

// Installs into a store that already holds `stored`; returns what was stored before.
void checkInstall(const QByteArray& stored, const QByteArray& definition) {
    Preferences::shared().setValue(storeKey, stored);
    const QList<CustomLanguage> before = CustomLanguage::all();
    const Result<CustomLanguage> valid = CustomLanguage::validated(definition);
    const Result<Language> installed = CustomLanguage::install(definition);
    FUZZ_CHECK(valid.ok() == installed.ok());
    if (!installed) {
        FUZZ_CHECK(installed.error() == valid.error());
        FUZZ_CHECK(Preferences::shared().data(storeKey) == stored);
        return;
    }
    checkRules(*valid);
    FUZZ_CHECK(installed->id == QStringLiteral("custom:") + valid->name);
    FUZZ_CHECK(installed->grammar == QLatin1String("custom"));
    const QList<CustomLanguage> after = CustomLanguage::all();
    FUZZ_CHECK(!after.isEmpty() && after.last() == *valid);
    QList<CustomLanguage> kept;
    for (const CustomLanguage& d : before)
        if (!sameName(d.name, valid->name))
            kept.append(d);
    FUZZ_CHECK(after.mid(0, after.size() - 1) == kept,
               QString::fromUtf8(Preferences::shared().data(storeKey).value_or(QByteArray())));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    checkInstall(storedBefore, bytes);
    // The same bytes as a stored list written by hand or by another version.
    checkInstall(bytes, json(R"({"name":"Gamma","extensions":["g"],"keywords":["let"]})"));
    return 0;
}
