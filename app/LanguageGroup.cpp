#include "app/LanguageGroup.h"

const QList<LanguageGroup>& LanguageGroup::all() {
    static const QList<LanguageGroup> groups{
        {QStringLiteral("A\u2013F"), QStringLiteral("ABCDEF")},
        {QStringLiteral("G\u2013L"), QStringLiteral("GHIJKL")},
        {QStringLiteral("M\u2013R"), QStringLiteral("MNOPQR")},
        {QStringLiteral("S\u2013Z"), QStringLiteral("STUVWXYZ")},
        {QStringLiteral("Other"), QStringLiteral("0123456789")},
    };
    return groups;
}

bool LanguageGroup::contains(const Language& language) const {
    if (language == Language::plain() || language.grammar == QLatin1String("custom") || language.name.isEmpty())
        return false;
    // The whole first character, so one outside the basic plane is never mistaken for a letter;
    // an upper case that grows ("ß" to "SS") is no single group character either.
    const qsizetype length = language.name.at(0).isHighSurrogate() ? 2 : 1;
    const QString first = language.name.left(length).toUpper();
    return first.size() == 1 && characters.contains(first.at(0));
}
