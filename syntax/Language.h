#pragma once

#include "syntax/LanguageTraits.h"
#include "text/EditingStyle.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// One language: how a document is highlighted, completed, named and detected.
struct Language {
    QString id;
    QString name;
    QString grammar;
    QStringList extensions;
    QStringList filenames;
    QStringList keywords;
    // Indentation, tabs, case, folding and outline: what the catalogue or the definition says.
    LanguageTraits traits;

    Language() = default;
    Language(QString id, QString name, QString grammar, QStringList extensions, QStringList filenames,
             QStringList keywords, LanguageTraits traits = {})
        : id(std::move(id)), name(std::move(name)), grammar(std::move(grammar)), extensions(std::move(extensions)),
          filenames(std::move(filenames)), keywords(std::move(keywords)), traits(traits) {}

    friend bool operator==(const Language&, const Language&) = default;

    // The traits and keywords the editing rules (Return, Tab, completion) use.
    EditingStyle editing() const {
        return {traits.indentAfterColon, traits.hardTabs, traits.caseInsensitive, keywords};
    }

    QString rawValue() const { return name; }
    // The first of allCases() whose name equals `name` exactly.
    static std::optional<Language> fromRawValue(const QString& name);

    // A resource file: the compiled-in ":/name.ext", else "Resources/name.ext" relative to the
    // working directory.
    static QString resource(const QString& name, const QString& ext);

    static const Language& plain();
    // The built-in catalogue in file order, loaded once per process; empty when unusable.
    static const QList<Language>& builtIn();
    // The catalogue in a file; empty when the file is missing, unreadable or malformed.
    static QList<Language> loadCatalogue(const QString& path);
    // A catalogue decoded from bytes; empty when any element is malformed.
    static QList<Language> decodeCatalogue(const QByteArray& json);
    // The first built-in language with this id, else plain; imported languages are never found.
    static Language byID(const QString& id);
    static Language byID(const QString& id, const QList<Language>& catalogue);
    static Language python() { return byID(QStringLiteral("python")); }
    static Language makefile() { return byID(QStringLiteral("makefile")); }
    static Language cmake() { return byID(QStringLiteral("cmake")); }
    static Language swift() { return byID(QStringLiteral("swift")); }
    // plain, then the built-in and imported languages sorted by name; re-reads the imported ones.
    static QList<Language> allCases();
    // The same order for a given catalogue and imported list (stable, locale-aware, ignoring case).
    static QList<Language> allCases(const QList<Language>& builtIn, const QList<Language>& imported);

    // Detection from an optional file path (empty for none) and the text.
    static Language detect(const QString& filePath, const QString& text);
    // The same rules over a given imported list and catalogue.
    static Language detect(const QString& filePath, const QString& text, const QList<Language>& imported,
                           const QList<Language>& builtIn);
};
