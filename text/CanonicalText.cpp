/*
 * Decides whether two texts are canonically equivalent while normalizing as little of them as
 * possible. The four-argument overload drops the ends its caller vouches for and passes the rest
 * to the two-argument one, which drops the ends it finds equal, answers from the units alone where
 * it can, and otherwise compares the NFC forms of the middles. A cut that would part a character
 * from a mark that joins it is first moved towards the nearer end of the text.
 */
#include "text/CanonicalText.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {
// Below U+0300 a character neither composes with what precedes it nor changes under NFC.
bool inert(char16_t unit) { return unit < 0x300; }

bool allInert(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return inert(c.unicode()); });
}

// Wraps the units without copying them, so the view's storage must outlive the result; `false`
// says no terminating NUL is promised.
icu::UnicodeString alias(QStringView text) {
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// Whether NFC may treat `text` from `offset` independently of what comes before it.
bool boundaryAt(const icu::Normalizer2& nfc, QStringView text, qsizetype offset) {
    if (offset <= 0 || offset >= text.size())
        return true;
    const char16_t unit = text[offset].unicode();
    if (inert(unit))
        return true;
    // A cut here could split a surrogate pair.
    if (QChar::isLowSurrogate(unit))
        return false;
    UChar32 c = unit;
    if (QChar::isHighSurrogate(unit) && offset + 1 < text.size() && text[offset + 1].isLowSurrogate())
        c = QChar::surrogateToUcs4(unit, text[offset + 1].unicode());
    return nfc.hasBoundaryBefore(c);
}
} // namespace

bool CanonicalText::equivalent(QStringView a, QStringView b) {
    if (a.size() == b.size() && a == b)
        return true;

    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype prefix = std::mismatch(a.begin(), a.begin() + shorter, b.begin()).first - a.begin();
    qsizetype suffix = 0;
    // Bounded by what the prefix left over, so the two never overlap: "aa" and "aaa" give prefix
    // 2, suffix 0 and the middles "" and "a".
    while (suffix < shorter - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;

    QStringView middleA = a.sliced(prefix, a.size() - prefix - suffix);
    QStringView middleB = b.sliced(prefix, b.size() - prefix - suffix);
    if (allInert(middleA) && allInert(middleB) && (prefix == 0 || inert(a[prefix - 1].unicode())))
        return false; // nothing here can normalize differently, and the units differ

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return false;
    // With e U+0301 U+0323 against e U+0323 U+0301 the prefix drops from 1 to 0, so the marks are
    // normalized together with their base.
    while (prefix > 0 && !(boundaryAt(*nfc, a, prefix) && boundaryAt(*nfc, b, prefix)))
        --prefix;
    while (suffix > 0 && !(boundaryAt(*nfc, a, a.size() - suffix) && boundaryAt(*nfc, b, b.size() - suffix)))
        --suffix;
    middleA = a.sliced(prefix, a.size() - prefix - suffix);
    middleB = b.sliced(prefix, b.size() - prefix - suffix);

    const icu::UnicodeString normalA = nfc->normalize(alias(middleA), status);
    const icu::UnicodeString normalB = nfc->normalize(alias(middleB), status);
    // ICU calls do nothing once `status` holds a failure, so one check covers both.
    return U_SUCCESS(status) && normalA == normalB;
}

bool CanonicalText::equivalent(QStringView a, QStringView b, qsizetype samePrefix, qsizetype sameSuffix) {
    const qsizetype shorter = std::min(a.size(), b.size());
    samePrefix = std::clamp<qsizetype>(samePrefix, 0, shorter);
    // Limits of 5 and 5 on a shorter text of 6 units become 5 and 1, which keeps the slices below
    // in range.
    sameSuffix = std::clamp<qsizetype>(sameSuffix, 0, shorter - samePrefix);
    // A cut where a character that cannot combine with what precedes it starts in both texts
    // splits normalization: the common parts outside the cuts normalize alike.
    const auto cut = [](QStringView text, qsizetype at) { return at <= 0 || at >= text.size() || inert(text[at].unicode()); };
    while (samePrefix > 0 && !(cut(a, samePrefix) && cut(b, samePrefix)))
        --samePrefix;
    while (sameSuffix > 0 && !(cut(a, a.size() - sameSuffix) && cut(b, b.size() - sameSuffix)))
        --sameSuffix;
    return equivalent(a.sliced(samePrefix, a.size() - samePrefix - sameSuffix),
                      b.sliced(samePrefix, b.size() - samePrefix - sameSuffix));
}
