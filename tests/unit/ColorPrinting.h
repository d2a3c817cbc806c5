#pragma once

#include "appearance/Color.h"

#include <QtTest>

// Found by QCOMPARE through argument-dependent lookup, so a failure prints both colours.
inline char* toString(const Color& c) {
    const QString space = c.space == Color::Space::sRGB ? QStringLiteral("sRGB") : QStringLiteral("calibrated");
    return qstrdup(QStringLiteral("%1(%2, %3, %4, %5)")
                       .arg(space).arg(c.red).arg(c.green).arg(c.blue).arg(c.alpha)
                       .toUtf8().constData());
}
