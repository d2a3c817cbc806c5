#pragma once

#include <QString>

// Counting in user-perceived characters (grapheme clusters), as limits shown to users are.
namespace Graphemes {
// The number of grapheme clusters, counting no further than `limit` + 1 so a long text
// costs no more than the limit it is checked against.
qsizetype count(const QString& text, qsizetype limit);
// The first `n` grapheme clusters of the text (a CR LF pair is one).
QString prefix(const QString& text, qsizetype n);
} // namespace Graphemes
