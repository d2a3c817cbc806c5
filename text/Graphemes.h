#pragma once

#include <QString>
#include <QStringView>

#include <limits>

// Counting in user-perceived characters (extended grapheme clusters, ICU's character rules): the
// status line's selection count, the limits of imported definitions and the window language
// detection reads all count through here, so they agree on every text.
namespace Graphemes {
// The number of grapheme clusters, counting no further than `limit` + 1 so a long text
// costs no more than the limit it is checked against.
qsizetype count(QStringView text, qsizetype limit = std::numeric_limits<qsizetype>::max() - 1);
// The first `n` grapheme clusters of the text (a CR LF pair is one).
QString prefix(const QString& text, qsizetype n);
} // namespace Graphemes
