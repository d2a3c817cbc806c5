/*
 * Turns a JSON catalogue into Language values, finds them by id or name, and merges them with the
 * imported definitions into one sorted list. The catalogue is read from a resource on first use
 * and then shared for the life of the process, while imported definitions are fetched again for
 * each list. Failures surface as an empty list or the plain language rather than as an error.
 */
#include "syntax/Language.h"

#include "syntax/CustomLanguage.h"

#include <QCollator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
// A missing key reads as an undefined value, which is not an array, so it fails just as a wrong
// type does; an empty array succeeds with an empty list.
std::optional<QStringList> stringList(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QStringList result;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        result.append(element.toString());
    }
    return result;
}

std::optional<Language> decodeLanguage(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue grammar = object.value(QLatin1String("grammar"));
    const auto extensions = stringList(object.value(QLatin1String("extensions")));
    const auto filenames = stringList(object.value(QLatin1String("filenames")));
    const auto keywords = stringList(object.value(QLatin1String("keywords")));
    const Result<LanguageTraits> traits = LanguageTraits::fromJson(object);
    // All six fields must be present, even when a list is empty, and the traits must decode too.
    if (!id.isString() || !name.isString() || !grammar.isString() || !extensions || !filenames || !keywords ||
        !traits)
        return std::nullopt;
    return Language{id.toString(), name.toString(), grammar.toString(), *extensions, *filenames, *keywords, *traits};
}
} // namespace

QString Language::resource(const QString& name, const QString& ext) {
    const QString compiledIn = QStringLiteral(":/") + name + QLatin1Char('.') + ext;
    if (QFile::exists(compiledIn))
        return compiledIn;
    // Returned without checking that it exists; a missing file shows up when the caller opens it.
    return QStringLiteral("Resources/") + name + QLatin1Char('.') + ext;
}

const Language& Language::plain() {
    static const Language value{QStringLiteral("plain"), QStringLiteral("Plain text"), QString(), {}, {}, {}};
    return value;
}

QList<Language> Language::loadCatalogue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeCatalogue(file.readAll());
}

QList<Language> Language::decodeCatalogue(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // An empty array passes this test but also gives an empty list, so callers cannot tell it from
    // a failure.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QList<Language> catalogue;
    for (const QJsonValue& element : document.array()) {
        std::optional<Language> language = decodeLanguage(element);
        // One malformed element makes the whole file unusable, not just that element.
        if (!language)
            return {};
        catalogue.append(std::move(*language));
    }
    return catalogue;
}

// An empty result from a failed load is kept as well, so the file is not tried again in this
// process.
const QList<Language>& Language::builtIn() {
    // A function-local static is initialised exactly once, even with concurrent first callers.
    static const QList<Language> catalogue =
        loadCatalogue(resource(QStringLiteral("Languages"), QStringLiteral("json")));
    return catalogue;
}

Language Language::byID(const QString& id) { return byID(id, builtIn()); }

Language Language::byID(const QString& id, const QList<Language>& catalogue) {
    for (const Language& language : catalogue)
        if (language.id == id)
            return language;
    return plain();
}

QList<Language> Language::allCases() {
    QList<Language> imported;
    for (const CustomLanguage& definition : CustomLanguage::all())
        imported.append(definition.language());
    return allCases(builtIn(), imported);
}

QList<Language> Language::allCases(const QList<Language>& builtIn, const QList<Language>& imported) {
    QList<Language> sorted = builtIn + imported;
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal keep their input order, so a built-in "Foo" stays ahead of an
    // imported "foo".
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Language& a, const Language& b) { return collator.compare(a.name, b.name) < 0; });
    // Added after the sort, so its own name has no say in its place.
    sorted.prepend(plain());
    return sorted;
}

std::optional<Language> Language::fromRawValue(const QString& name) {
    // Where a built-in and an imported language share the exact name, the sort order above makes
    // the built-in one win.
    for (const Language& language : allCases())
        if (language.name == name)
            return language;
    return std::nullopt;
}
