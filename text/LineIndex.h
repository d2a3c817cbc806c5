#pragma once

#include <QList>
#include <QString>

// The UTF-16 offsets where each line of a text begins; only LF ends a line.
// Built in one pass; replace() follows an edit in place at the cost of the edit and one pass
// over the line starts after it, so a keystroke in a long text never rescans the text.
struct LineIndex {
    QList<qint64> starts{0};

    LineIndex() = default;
    explicit LineIndex(const QString& text);

    qsizetype lineCount() const { return starts.size(); }
    // Follows the replacement of `removed` units at `from` by `inserted` in the text indexed.
    void replace(qint64 from, qint64 removed, QStringView inserted);
    // The 0-based line holding the offset: binary search, no allocation.
    qsizetype line(qint64 offset) const;
};
