#pragma once

#include "platform/TextRange.h"

#include <QList>
#include <QString>
#include <QStringList>

// A named place of a text that "Go to Symbol" can jump to: the name exactly as written
// and where it stands.
struct CodeSymbol {
    QString name;
    TextRange range;

    friend bool operator==(const CodeSymbol&, const CodeSymbol&) = default;

    // "main@4+4": the name, its location and its length.
    QString dump() const { return QStringLiteral("%1@%2+%3").arg(name).arg(range.location).arg(range.length); }
    // The dumps joined by single spaces.
    static QString dump(const QList<CodeSymbol>& symbols) {
        QStringList parts;
        for (const CodeSymbol& symbol : symbols)
            parts.append(symbol.dump());
        return parts.join(QLatin1Char(' '));
    }
};
