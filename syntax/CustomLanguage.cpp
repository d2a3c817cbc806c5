/*
 * Reads language definitions from JSON, checks them and keeps them as one JSON array in the
 * preferences. New data passes through validated, which parses it, decodes it with fromJson and
 * then applies breaksRules; install then rewrites the whole array with the new definition at its
 * end. Reading back uses fromJson alone, and one bad element makes the whole stored array
 * unreadable. language turns a definition into the Language value that install hands back.
 */
#include "syntax/CustomLanguage.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/RegularFile.h"
#include "text/Graphemes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {
const QString storeKey = QStringLiteral("customLanguages");

// The limits on names, items and delimiters are compared with Graphemes::count, those on lists
// with the number of elements. A value equal to its limit passes.
constexpr qsizetype maxNameLength = 80;
constexpr qsizetype maxListItems = 100;
constexpr qsizetype maxKeywords = 2000;
constexpr qsizetype maxItemLength = 100;
constexpr qsizetype maxDelimiterLength = 20;

UserError notDecodable(const QString& problem) {
    return UserError{QStringLiteral("The definition could not be read: %1.").arg(problem)};
}

// A present value must have the right type; null counts as absent for optional keys only.
struct Reader {
    // Only a reference is held, so the JSON object must outlive the reader.
    const QJsonObject& object;
    // The first problem found. Once it is set, each later read returns nullopt at once, so a
    // caller can read all keys in a row and test for an error a single time at the end.
    std::optional<UserError> error;

    // True means there is no value to read. For a required key this also records the error, with
    // separate wording for null and for a missing key.
    bool absent(const QString& key, bool required) {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return false;
        if (required && !error)
            error = notDecodable(value.isNull() ? QStringLiteral("the value of \"%1\" is null").arg(key)
                                                : QStringLiteral("the key \"%1\" is missing").arg(key));
        return true;
    }

    // An empty result means either absent or failed; only error tells the two apart.
    std::optional<QString> string(const QString& key, bool required) {
        if (error || absent(key, required))
            return std::nullopt;
        const QJsonValue value = object.value(key);
        if (!value.isString()) {
            error = notDecodable(QStringLiteral("\"%1\" must be a string").arg(key));
            return std::nullopt;
        }
        return value.toString();
    }

    // An empty array is a present, empty list and not an absent one. Elements are numbered from 0
    // in the message, so ["a", 3] reports element 1.
    std::optional<QStringList> strings(const QString& key, bool required) {
        if (error || absent(key, required))
            return std::nullopt;
        const QJsonValue value = object.value(key);
        if (!value.isArray()) {
            error = notDecodable(QStringLiteral("\"%1\" must be an array of strings").arg(key));
            return std::nullopt;
        }
        QStringList list;
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!array.at(i).isString()) {
                error = notDecodable(QStringLiteral("element %1 of \"%2\" must be a string").arg(i).arg(key));
                return std::nullopt;
            }
            list.append(array.at(i).toString());
        }
        return list;
    }

    std::optional<bool> flag(const QString& key) {
        if (error || absent(key, false))
            return std::nullopt;
        const QJsonValue value = object.value(key);
        if (!value.isBool()) {
            error = notDecodable(QStringLiteral("\"%1\" must be true or false").arg(key));
            return std::nullopt;
        }
        return value.toBool();
    }
};

// An empty text never fits, so a blank keyword or delimiter is refused along with an over-long one
// or one holding a line feed.
bool fits(const QString& text, qsizetype maxLength) {
    return !text.isEmpty() && !text.contains(QLatin1Char('\n')) && Graphemes::count(text, maxLength) <= maxLength;
}

bool allFit(const QStringList& items, qsizetype maxLength) {
    return std::all_of(items.begin(), items.end(), [&](const QString& item) { return fits(item, maxLength); });
}

// True means the definition is refused. A clash with another custom definition is not tested here,
// because install replaces the one with the same name.
bool breaksRules(const CustomLanguage& d) {
    // The trimmed copy only serves to refuse a name made of white space; the length and the
    // comparisons use the name as given.
    const QString trimmed = d.name.trimmed();
    if (trimmed.isEmpty() || Graphemes::count(d.name, maxNameLength) > maxNameLength)
        return true;
    if (d.name.compare(Language::plain().name, Qt::CaseInsensitive) == 0)
        return true;
    for (const Language& builtIn : Language::builtIn())
        if (d.name.compare(builtIn.name, Qt::CaseInsensitive) == 0)
            return true;
    // The list sizes are tested first, so the items of an oversized list are not measured one by
    // one.
    if (d.extensions.size() > maxListItems || (d.filenames && d.filenames->size() > maxListItems) ||
        d.keywords.size() > maxKeywords)
        return true;
    if (!allFit(d.keywords, maxItemLength) || !allFit(d.extensions, maxItemLength) ||
        (d.filenames && !allFit(*d.filenames, maxItemLength)))
        return true;
    // Both block delimiters must be present or both absent.
    if (d.blockCommentStart.has_value() != d.blockCommentEnd.has_value())
        return true;
    for (const std::optional<QString>& delimiter : {d.lineComment, d.blockCommentStart, d.blockCommentEnd})
        if (delimiter && !fits(*delimiter, maxDelimiterLength))
            return true;
    return false;
}

// All or nothing: a single element that fails to decode gives nullopt. An empty array is valid and
// gives an empty list, a difference install relies on when it decides whether to set the old value
// aside.
std::optional<QList<CustomLanguage>> decodeStored(const QByteArray& data) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<CustomLanguage> definitions;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            return std::nullopt;
        Result<CustomLanguage> definition = CustomLanguage::fromJson(element.toObject());
        if (!definition)
            return std::nullopt;
        definitions.append(definition.value());
    }
    return definitions;
}
// A stored value that does not read back (damaged, or written by another version) may still hold
// definitions the user wants: it goes beside the key, under a name no other copy has, before the
// next install overwrites the key.
void setAside(const QVariant& value) {
    Preferences& preferences = Preferences::shared();
    QString aside = storeKey + QStringLiteral(".damaged");
    // Tries the plain name, then .damaged.1, .damaged.2 and so on until one holds no value, so
    // earlier copies are not overwritten.
    for (int n = 1; preferences.value(aside).isValid(); ++n)
        aside = storeKey + QStringLiteral(".damaged.%1").arg(n);
    preferences.setValue(aside, value);
    Log::write(QStringLiteral("Kelpad custom languages: the stored definitions could not be read; they are kept "
                              "under the preference \"%1\"")
                   .arg(aside));
}
} // namespace

UserError CustomLanguage::invalid() {
    return UserError{QStringLiteral(
        "Invalid definition: use a unique name, up to 100 extensions/filenames, up to 2,000 keywords and "
        "paired block-comment delimiters. See the example JSON.")};
}

// Checks form only: required keys, types and the values the traits accept. Limits, name clashes
// and paired delimiters are left to breaksRules.
Result<CustomLanguage> CustomLanguage::fromJson(const QJsonObject& object) {
    Reader read{object, std::nullopt};
    CustomLanguage d;
    // The fallbacks for required keys only fill the struct until the error test below; a
    // definition missing one of them is not returned.
    d.name = read.string(QStringLiteral("name"), true).value_or(QString());
    d.extensions = read.strings(QStringLiteral("extensions"), true).value_or(QStringList());
    d.filenames = read.strings(QStringLiteral("filenames"), false);
    d.keywords = read.strings(QStringLiteral("keywords"), true).value_or(QStringList());
    d.lineComment = read.string(QStringLiteral("lineComment"), false);
    d.blockCommentStart = read.string(QStringLiteral("blockCommentStart"), false);
    d.blockCommentEnd = read.string(QStringLiteral("blockCommentEnd"), false);
    d.caseInsensitive = read.flag(QStringLiteral("caseInsensitive"));
    d.indentAfterColon = read.flag(QStringLiteral("indentAfterColon"));
    d.hardTabs = read.flag(QStringLiteral("hardTabs"));
    d.folding = read.strings(QStringLiteral("folding"), false);
    d.outline = read.string(QStringLiteral("outline"), false);
    if (read.error)
        return *read.error;
    // Known keys with values outside their set are as undecodable as a wrong type.
    if (const Result<LanguageTraits> traits = LanguageTraits::fromJson(object); !traits)
        return notDecodable(traits.error().description);
    return d;
}

// Optional keys are written only when set, so an absent one is still absent after a round trip,
// while a present empty list or a false flag is kept.
QJsonObject CustomLanguage::toJson() const {
    QJsonObject object{{QStringLiteral("name"), name},
                       {QStringLiteral("extensions"), QJsonArray::fromStringList(extensions)},
                       {QStringLiteral("keywords"), QJsonArray::fromStringList(keywords)}};
    if (filenames)
        object.insert(QStringLiteral("filenames"), QJsonArray::fromStringList(*filenames));
    if (lineComment)
        object.insert(QStringLiteral("lineComment"), *lineComment);
    if (blockCommentStart)
        object.insert(QStringLiteral("blockCommentStart"), *blockCommentStart);
    if (blockCommentEnd)
        object.insert(QStringLiteral("blockCommentEnd"), *blockCommentEnd);
    if (caseInsensitive)
        object.insert(QStringLiteral("caseInsensitive"), *caseInsensitive);
    if (indentAfterColon)
        object.insert(QStringLiteral("indentAfterColon"), *indentAfterColon);
    if (hardTabs)
        object.insert(QStringLiteral("hardTabs"), *hardTabs);
    if (folding)
        object.insert(QStringLiteral("folding"), QJsonArray::fromStringList(*folding));
    if (outline)
        object.insert(QStringLiteral("outline"), *outline);
    return object;
}

Result<CustomLanguage> CustomLanguage::validated(const QByteArray& data) {
    // The size is tested before the parser sees the data; exactly maxBytes is accepted.
    if (data.size() > maxBytes)
        return invalid();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        // The parser may point one past the end of a truncated file; the end is where it broke.
        return notDecodable(QStringLiteral("%1 at byte offset %2")
                                .arg(parseError.errorString())
                                .arg(std::min<qsizetype>(parseError.offset, data.size())));
    if (!document.isObject())
        return notDecodable(QStringLiteral("the top level must be an object"));
    Result<CustomLanguage> definition = fromJson(document.object());
    if (!definition)
        return definition;
    if (breaksRules(definition.value()))
        return invalid();
    return definition;
}

// Nothing in the preferences changes unless the new definition passes validation.
Result<Language> CustomLanguage::install(const QByteArray& data) {
    Result<CustomLanguage> definition = validated(data);
    if (!definition)
        return definition.error();
    Preferences& preferences = Preferences::shared();
    // The value is read in two ways: the variant tells whether anything is stored at all, and the
    // bytes whether it can be decoded. A stored value that gives no bytes is therefore set aside
    // too.
    const QVariant previous = preferences.value(storeKey);
    const std::optional<QByteArray> previousData = preferences.data(storeKey);
    // This must come before the write below, which replaces the old value. When the old value does
    // not decode, all() is empty and the new array holds just the new definition.
    if (previous.isValid() && !(previousData && decodeStored(*previousData)))
        setAside(previous);
    QJsonArray stored;
    // Names are compared without regard to case, and the replacement goes to the end: installing
    // "foo" over "Foo", "Bar" stores "Bar", "foo".
    for (const CustomLanguage& existing : all())
        if (existing.name.compare(definition->name, Qt::CaseInsensitive) != 0)
            stored.append(existing.toJson());
    stored.append(definition->toJson());
    Preferences::shared().setValue(storeKey, QJsonDocument(stored).toJson(QJsonDocument::Compact));
    return definition->language();
}

// One byte past the limit is enough to refuse an over-long file without reading all of it; a
// FIFO or a device is refused before it is read.
Result<Language> CustomLanguage::installFile(const QString& path) {
    const Result<QByteArray> bytes = RegularFile::read(path, maxBytes + 1);
    if (!bytes)
        return bytes.error();
    return install(bytes.value());
}

// A missing value and an unreadable one both give an empty list; the stored value is left as it
// is.
QList<CustomLanguage> CustomLanguage::all() {
    const std::optional<QByteArray> data = Preferences::shared().data(storeKey);
    if (!data)
        return {};
    return decodeStored(*data).value_or(QList<CustomLanguage>());
}

// Copies made by setAside lie under other keys and stay.
void CustomLanguage::removeAll() { Preferences::shared().remove(storeKey); }

// The traits are decoded from the definition's own JSON, so fromJson and this method share one
// interpretation of the keys.
Language CustomLanguage::language() const {
    // Stored definitions passed the same check when they were read, so the traits decode.
    const Result<LanguageTraits> traits = LanguageTraits::fromJson(toJson());
    // The prefix makes the first field of a definition named "Foo" read "custom:Foo". Absent
    // filenames become an empty list, and traits that fail to decode fall back to the defaults.
    return Language{QStringLiteral("custom:") + name, name, QStringLiteral("custom"), extensions,
                    filenames.value_or(QStringList()), keywords, traits ? *traits : LanguageTraits{}};
}
