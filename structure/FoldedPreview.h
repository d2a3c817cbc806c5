#pragma once

#include "structure/FoldRegion.h"

#include <QList>
#include <QString>

// What the folded preview shows: the regions it folds and the projected text.
struct FoldedPreview {
    QList<FoldRegion> regions;
    QString text;
};
