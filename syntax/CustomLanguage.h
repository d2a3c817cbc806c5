#pragma once

#include "platform/Result.h"
#include "syntax/Language.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A language the user imported from a JSON definition; stored under "customLanguages".
struct CustomLanguage {
    QString name;
    QStringList extensions;
    std::optional<QStringList> filenames;
    QStringList keywords;
    std::optional<QString> lineComment;
    std::optional<QString> blockCommentStart;
    std::optional<QString> blockCommentEnd;
    std::optional<bool> caseInsensitive;
    // Traits a definition may set like a catalogue language (see LanguageTraits); kept as
    // written, absent when not given.
    std::optional<bool> indentAfterColon;
    std::optional<bool> hardTabs;
    std::optional<QStringList> folding;
    std::optional<QString> outline;

    friend bool operator==(const CustomLanguage&, const CustomLanguage&) = default;

    // Largest definition file accepted, checked before the file is parsed.
    static constexpr qsizetype maxBytes = 256000;

    // The one description of a definition that decodes but breaks a rule.
    static UserError invalid();
    // The definition in the bytes, unchanged, or `invalid`, or a description of why the bytes
    // are not a decodable definition (what is wrong and where).
    static Result<CustomLanguage> validated(const QByteArray& data);
    // Validates, then stores the definition last, replacing one of the same name (ignoring case).
    static Result<Language> install(const QByteArray& data);
    // Reads the definition file at `path` and installs it. At most one byte beyond maxBytes is
    // read, so an oversized file is refused without reading it whole. A file that cannot be
    // read gives the reason ("It is a folder.", the system's message).
    static Result<Language> installFile(const QString& path);
    // The stored definitions in stored order; none when the stored value is absent or damaged.
    static QList<CustomLanguage> all();
    static void removeAll();

    // id "custom:" + name, grammar "custom", and the traits the definition sets.
    Language language() const;

    // The JSON form; absent optional fields are left out.
    QJsonObject toJson() const;
    // The definition in a JSON object, or why it is not one.
    static Result<CustomLanguage> fromJson(const QJsonObject& object);
};
