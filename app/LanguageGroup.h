#pragma once

#include "syntax/Language.h"

#include <QList>
#include <QString>

// One letter group of the Syntax menu: the built-in languages whose name starts with one of its
// characters once upper-cased.
struct LanguageGroup {
    QString title;
    QString characters;

    // "A–F", "G–L", "M–R", "S–Z" (en dashes), then "Other" for digits.
    static const QList<LanguageGroup>& all();

    // Plain text, imported languages and nameless ones belong to no group.
    bool contains(const Language& language) const;
};
