/*
 * Converts a language's traits between JSON keys and struct fields. Reading starts from a default
 * object, overwrites only what the JSON gives, and stops at the first wrong value with an error
 * instead of half-read traits. Writing compares against the same defaults and inserts only what
 * differs, so what it writes into an empty object reads back as equal traits. Both directions
 * share the key constants and the outline table.
 */
#include "syntax/LanguageTraits.h"

#include <QJsonArray>
#include <QStringList>
#include <array>
#include <utility>

namespace {
const QString indentAfterColonKey = QStringLiteral("indentAfterColon");
const QString hardTabsKey = QStringLiteral("hardTabs");
const QString caseInsensitiveKey = QStringLiteral("caseInsensitive");
const QString foldingKey = QStringLiteral("folding");
const QString outlineKey = QStringLiteral("outline");

// Searched by name when reading and by value when writing. An enumerator without a row here would
// be rejected on reading and silently left out on writing.
constexpr std::array<std::pair<LanguageTraits::Outline, const char*>, 4> outlineNames{{
    {LanguageTraits::Outline::declarations, "declarations"},
    {LanguageTraits::Outline::headings, "headings"},
    {LanguageTraits::Outline::tags, "tags"},
    {LanguageTraits::Outline::sql, "sql"},
}};

bool present(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return !value.isUndefined() && !value.isNull();
}

UserError mustBe(const QString& key, const QString& what) {
    return UserError{QStringLiteral("\"%1\" must be %2").arg(key, what)};
}
} // namespace

Result<LanguageTraits> LanguageTraits::fromJson(const QJsonObject& object) {
    LanguageTraits traits;
    // Pairing each key with a pointer to member lets one loop apply the same check to all three
    // switches.
    for (auto [key, field] : {std::pair{indentAfterColonKey, &LanguageTraits::indentAfterColon},
                              std::pair{hardTabsKey, &LanguageTraits::hardTabs},
                              std::pair{caseInsensitiveKey, &LanguageTraits::caseInsensitive}}) {
        if (!present(object, key))
            continue;
        if (!object.value(key).isBool())
            return mustBe(key, QStringLiteral("true or false"));
        traits.*field = object.value(key).toBool();
    }
    if (present(object, foldingKey)) {
        // One message serves both a value that isn't an array and an unknown element. An element
        // that isn't a string converts to an empty name and ends in the same error.
        const UserError wrong = mustBe(foldingKey, QStringLiteral("an array of \"braces\", \"indentation\", \"headings\""));
        if (!object.value(foldingKey).isArray())
            return wrong;
        // A given list replaces the default rather than adding to it: ["indentation"] turns braces
        // off and indentation on, and [] leaves all three off.
        traits.foldsBraces = false;
        for (const QJsonValue& element : object.value(foldingKey).toArray()) {
            const QString name = element.toString();
            if (name == QLatin1String("braces"))
                traits.foldsBraces = true;
            else if (name == QLatin1String("indentation"))
                traits.foldsIndentation = true;
            else if (name == QLatin1String("headings"))
                traits.foldsHeadings = true;
            else
                return wrong;
        }
    }
    if (present(object, outlineKey)) {
        const QString name = object.value(outlineKey).toString();
        bool known = false;
        for (const auto& [outline, outlineName] : outlineNames)
            if (name == QLatin1String(outlineName)) {
                traits.outline = outline;
                known = true;
            }
        if (!known)
            return mustBe(outlineKey, QStringLiteral("\"declarations\", \"headings\", \"tags\" or \"sql\""));
    }
    return traits;
}

void LanguageTraits::writeJson(QJsonObject& object) const {
    const LanguageTraits defaults;
    if (indentAfterColon != defaults.indentAfterColon)
        object.insert(indentAfterColonKey, indentAfterColon);
    if (hardTabs != defaults.hardTabs)
        object.insert(hardTabsKey, hardTabs);
    if (caseInsensitive != defaults.caseInsensitive)
        object.insert(caseInsensitiveKey, caseInsensitive);
    // The three flags share one key, so a change in any of them writes the whole list. Braces plus
    // headings gives ["braces", "headings"]; all off gives [], which must be written because an
    // absent key would bring braces back.
    if (foldsBraces != defaults.foldsBraces || foldsIndentation != defaults.foldsIndentation ||
        foldsHeadings != defaults.foldsHeadings) {
        QJsonArray folding;
        if (foldsBraces)
            folding.append(QStringLiteral("braces"));
        if (foldsIndentation)
            folding.append(QStringLiteral("indentation"));
        if (foldsHeadings)
            folding.append(QStringLiteral("headings"));
        object.insert(foldingKey, folding);
    }
    if (outline != defaults.outline)
        for (const auto& [value, name] : outlineNames)
            if (value == outline)
                object.insert(outlineKey, QString::fromLatin1(name));
}
