#pragma once

#include <QList>
#include <QString>

// The UTF-16 offsets where each line of a text begins; only LF ends a line.
// Built in one pass and never updated in place: a changed text needs a new index.
struct LineIndex {
    QList<qint64> starts{0};

    LineIndex() = default;
    explicit LineIndex(const QString& text);

    qsizetype lineCount() const { return starts.size(); }
    // The 0-based line holding the offset: binary search, no allocation.
    qsizetype line(qint64 offset) const;
};
