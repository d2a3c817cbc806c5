/*
 * Compiles an ICU set pattern once, then answers membership from a 128-entry table for ASCII and
 * from the frozen ICU set for all other code points. A pattern that ICU rejects yields no object.
 */
#include "platform/CharacterSet.h"

#include <unicode/uniset.h>

struct CharacterSet::Set {
    icu::UnicodeSet icu;
};

std::optional<CharacterSet> CharacterSet::compile(const QString& pattern, bool caseInsensitive) {
    UErrorCode status = U_ZERO_ERROR;
    // Reads the pattern's UTF-16 buffer in place, without a copy; false says that no terminating
    // null is promised.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(pattern.constData()),
                                    int32_t(pattern.size()));
    auto set = std::make_unique<Set>(Set{icu::UnicodeSet(source, status)});
    if (U_FAILURE(status))
        return std::nullopt;
    // What ICU's regular-expression compiler does to a set under the case-insensitive option.
    if (caseInsensitive)
        set->icu.closeOver(USET_CASE_INSENSITIVE);
    set->icu.removeAllStrings();
    // A frozen set can no longer change, so the case closure and the removal of strings must come
    // first.
    set->icu.freeze();
    return CharacterSet(std::move(set));
}

CharacterSet::CharacterSet(std::unique_ptr<Set> set) : set_(std::move(set)) {
    for (char32_t c = 0; c < 128; ++c)
        ascii_[c] = set_->icu.contains(UChar32(c));
}

CharacterSet::~CharacterSet() = default;
CharacterSet::CharacterSet(CharacterSet&&) noexcept = default;
CharacterSet& CharacterSet::operator=(CharacterSet&&) noexcept = default;

bool CharacterSet::containsBeyondAscii(char32_t codePoint) const { return set_->icu.contains(UChar32(codePoint)); }
