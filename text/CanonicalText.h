#pragma once

#include <QStringView>

// Comparison of texts under Unicode canonical equivalence (a precomposed letter equals the letter
// followed by its combining mark).
namespace CanonicalText {
// Equal units decide at once; otherwise only the stretch between the common prefix and suffix,
// widened to normalization boundaries, is normalized, so a small edit in a long text costs a
// scan, not a copy.
bool equivalent(QStringView a, QStringView b);
// The same, for texts known to agree on their first `samePrefix` and last `sameSuffix` units:
// only what lies between is looked at, so an edited text is compared at the cost of its edits.
bool equivalent(QStringView a, QStringView b, qsizetype samePrefix, qsizetype sameSuffix);
} // namespace CanonicalText
