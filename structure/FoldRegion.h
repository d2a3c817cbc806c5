#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A run of whole lines, 0-based and inclusive, that can collapse into its first line.
struct FoldRegion {
    qsizetype startLine = 0;
    qsizetype endLine = 0;

    friend bool operator==(const FoldRegion&, const FoldRegion&) = default;

    // "3-7".
    QString dump() const { return QStringLiteral("%1-%2").arg(startLine).arg(endLine); }
    // The dumps joined by single spaces: "0-4 1-3".
    static QString dump(const QList<FoldRegion>& regions) {
        QStringList parts;
        for (const FoldRegion& region : regions)
            parts.append(region.dump());
        return parts.join(QLatin1Char(' '));
    }
};
