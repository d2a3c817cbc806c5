#pragma once

#include <QStringView>

// Comparison of texts under Unicode canonical equivalence (a precomposed letter equals the letter
// followed by its combining mark).
namespace CanonicalText {
// Equal units decide at once; otherwise only the stretch between the common prefix and suffix,
// widened to normalization boundaries, is normalized, so a small edit in a long text costs a
// scan, not a copy.
bool equivalent(QStringView a, QStringView b);
} // namespace CanonicalText
