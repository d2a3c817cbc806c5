/*
 * Chooses a language for a document, first from its file name and then from how its text begins.
 * Name rules run from the most specific to the least: whole file name, special name patterns, then
 * extension. Only when none of them decides are the interpreter line and the markup opening
 * examined, and plain is the last resort. Imported languages take part in the name and extension
 * lookups, while the fixed rules pick ids from the built-in catalogue alone.
 */
#include "platform/Regex.h"
#include "syntax/CustomLanguage.h"
#include "text/Graphemes.h"
#include "syntax/Language.h"

#include <array>
#include <utility>

namespace {
constexpr qsizetype interpreterLineLimit = 512;

// Interpreter-line needles, tried in this order; the first contained in the line decides.
constexpr std::array<std::pair<const char*, const char*>, 10> interpreters{{
    {"python", "python"},
    {"ruby", "ruby"},
    {"perl", "perl"},
    {"node", "javascript"},
    {"zsh", "zsh"},
    {"bash", "bash"},
    {"/sh", "bash"},
    {"swift", "swift"},
    {"osascript", "applescript"},
    {"lua", "lua"},
}};

// Expects fileName already in lower case, since only the entries are lowered here; the first
// candidate in list order wins.
std::optional<Language> byFileName(const QString& fileName, const QList<Language>& candidates) {
    for (const Language& candidate : candidates)
        for (const QString& entry : candidate.filenames)
            if (entry.toLower() == fileName)
                return candidate;
    return std::nullopt;
}

// The extension comes in lower case and without its dot, so entries must be written without one to
// match.
std::optional<Language> byExtension(const QString& extension, const QList<Language>& candidates) {
    for (const Language& candidate : candidates)
        for (const QString& entry : candidate.extensions)
            if (entry.toLower() == extension)
                return candidate;
    return std::nullopt;
}

bool looksLikeMatlab(const QString& text) {
    // Compiled once and reused; (?m) lets ^ match at each line, so a function or % line anywhere
    // counts. The two Objective-C markers then rule the text out, as both languages use .m files.
    static const Result<Regex> matlabLine = Regex::compile(QStringLiteral("(?m)^\\s*(?:function\\b|%)"));
    return matlabLine.ok() && matlabLine->hasMatch(text) && !text.contains(QLatin1String("@interface")) &&
           !text.contains(QLatin1String("#import"));
}

std::optional<QString> interpreterID(const QString& text) {
    const QString head = Graphemes::prefix(text, interpreterLineLimit);
    // Without a line feed indexOf gives -1, and left(-1) returns the whole head.
    const QString firstLine = head.left(head.indexOf(QLatin1Char('\n')));
    if (!firstLine.startsWith(QLatin1String("#!")))
        return std::nullopt;
    // "#!/bin/bash" does not contain "/sh", so bash needs a needle of its own beside the one for
    // "#!/bin/sh".
    for (const auto& [needle, id] : interpreters)
        if (firstLine.contains(QLatin1String(needle)))
            return QString::fromLatin1(id);
    return std::nullopt;
}

std::optional<QString> markupID(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    // Only the beginning matters, so only the beginning is lower-cased.
    const QString head = text.mid(start, 16);
    // Tested before lower-casing, so "<?XML" is not taken for XML, whereas the HTML openings match
    // in any case. The longest of them has 14 characters and fits in the 16 kept.
    if (head.startsWith(QLatin1String("<?xml")))
        return QStringLiteral("xml");
    const QString lowered = head.toLower();
    if (lowered.startsWith(QLatin1String("<!doctype html")) || lowered.startsWith(QLatin1String("<html")))
        return QStringLiteral("markup");
    return std::nullopt;
}
} // namespace

Language Language::detect(const QString& filePath, const QString& text) {
    QList<Language> imported;
    for (const CustomLanguage& definition : CustomLanguage::all())
        imported.append(definition.language());
    return detect(filePath, text, imported, builtIn());
}

Language Language::detect(const QString& filePath, const QString& text, const QList<Language>& imported,
                          const QList<Language>& builtIn) {
    // Imported languages come first, so one that claims a built-in's file name or extension takes
    // precedence.
    const QList<Language> candidates = imported + builtIn;
    if (!filePath.isEmpty()) {
        const QString fileName = filePath.section(QLatin1Char('/'), -1).toLower();
        if (auto language = byFileName(fileName, candidates))
            return *language;
        if (fileName == QLatin1String("dockerfile") || fileName.startsWith(QLatin1String("dockerfile.")))
            return byID(QStringLiteral("docker"), builtIn);
        // Must precede the extension lookup, which would see only "sql" in "data.sqlite.sql".
        if (fileName.endsWith(QLatin1String(".sqlite.sql")))
            return byID(QStringLiteral("sqlite"), builtIn);
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        // Only the part after the last dot counts: "a.tar.gz" gives "gz" and ".bashrc" gives
        // "bashrc". A name without a dot, or ending in one, gives an empty extension and falls
        // through to the text.
        const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);
        // Runs before the general lookup, so text that looks like MATLAB overrides whichever
        // candidate lists "m".
        if (extension == QLatin1String("m") && looksLikeMatlab(text))
            return byID(QStringLiteral("matlab"), builtIn);
        if (!extension.isEmpty())
            if (auto language = byExtension(extension, candidates))
                return *language;
    }
    if (auto id = interpreterID(text))
        return byID(*id, builtIn);
    if (auto id = markupID(text))
        return byID(*id, builtIn);
    return plain();
}
