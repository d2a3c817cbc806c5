#include "text/LineIndex.h"

#include "platform/LargeBlocks.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Calls `found(offset, mask)` for each run of up to 32 units starting at `offset` that holds
// an LF, bit i of `mask` standing for the unit at offset + i.
template <typename Found> void scanLineBreaks(const char16_t* begin, const char16_t* end, Found found) {
    const char16_t* p = begin;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16('\n');
    while (end - p >= 32) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), lf);
        const __m128i c = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), lf);
        const __m128i d = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 24)), lf);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
            // One bit per unit: the packed compares of 16 units each.
            const quint32 mask = quint32(_mm_movemask_epi8(_mm_packs_epi16(a, b))) |
                                 quint32(_mm_movemask_epi8(_mm_packs_epi16(c, d))) << 16;
            found(p - begin, mask);
        }
        p += 32;
    }
#endif
    for (; p != end; ++p)
        if (*p == u'\n')
            found(p - begin, 1u);
}
} // namespace

LineIndex::LineIndex(const QString& text) {
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    // Counted first, so that the list is allocated once at its size and written through a raw
    // pointer: growing it while scanning cost more than both scans, copies and page faults.
    qsizetype breaks = 0;
    scanLineBreaks(begin, end, [&](qsizetype, quint32 mask) { breaks += std::popcount(mask); });
    starts.reserve(breaks + 1);
    LargeBlocks::fillsWhole(starts.data(), size_t(breaks + 1) * sizeof(qint64));
    starts.resize(breaks + 1);
    qint64* out = starts.data() + 1;
    scanLineBreaks(begin, end, [&](qsizetype offset, quint32 mask) {
        for (quint32 bits = mask; bits; bits &= bits - 1)
            *out++ = offset + std::countr_zero(bits) + 1;
    });
}

void LineIndex::replace(qint64 from, qint64 removed, QStringView inserted) {
    // Lines that began inside the removed units go; those after them move by the change in length.
    const qsizetype first = std::upper_bound(starts.cbegin(), starts.cend(), from) - starts.cbegin();
    const qsizetype last = std::upper_bound(starts.cbegin() + first, starts.cend(), from + removed) - starts.cbegin();
    QList<qint64> added;
    for (qsizetype i = 0; i < inserted.size(); ++i)
        if (inserted[i] == u'\n')
            added.append(from + i + 1);
    const qint64 delta = inserted.size() - removed;
    qint64* const s = starts.data();
    for (qsizetype i = last; i < starts.size(); ++i)
        s[i] += delta;
    if (added.size() == last - first) {
        std::copy(added.cbegin(), added.cend(), starts.begin() + first);
        return;
    }
    starts.remove(first, last - first);
    starts.insert(first, added.size(), 0);
    std::copy(added.cbegin(), added.cend(), starts.begin() + first);
}

qsizetype LineIndex::line(qint64 offset) const {
    if (starts.size() < 2)
        return 0;
    const qint64* const s = starts.constData();
    qsizetype lo = 0;
    qsizetype hi = starts.size();
    while (lo + 1 < hi) {
        const qsizetype mid = (lo + hi) / 2;
        // Both possible next probes are fetched while this one is compared: on a large index
        // the search is a chain of cache misses, and this overlaps them.
        __builtin_prefetch(s + (lo + mid) / 2);
        __builtin_prefetch(s + (mid + hi) / 2);
        if (offset >= s[mid])
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}
