#include "text/LineIndex.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

LineIndex::LineIndex(const QString& text) {
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    // Written through a raw pointer into a list grown by doubling: appending one by one costs
    // more than the scan itself on large texts.
    starts.resize(qMax<qsizetype>(64, text.size() / 32));
    qint64* out = starts.data() + 1;
    qint64* limit = starts.data() + starts.size();
    auto append = [&](qint64 start) {
        if (out == limit) {
            const qsizetype used = out - starts.data();
            starts.resize(used * 2);
            out = starts.data() + used;
            limit = starts.data() + starts.size();
        }
        *out++ = start;
    };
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
            for (quint32 bits = mask; bits; bits &= bits - 1)
                append(p - begin + std::countr_zero(bits) + 1);
        }
        p += 32;
    }
#endif
    for (; p != end; ++p)
        if (*p == u'\n')
            append(p - begin + 1);
    starts.resize(out - starts.data());
    if (starts.capacity() - starts.size() > starts.size() / 4 + 64)
        starts.squeeze();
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
