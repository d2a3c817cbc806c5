#include "text/Utf8Codec.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one multi-byte sequence starting at `p` (whose lead byte is >= 0x80) following the
// well-formed byte sequences of Unicode's Table 3-7. Returns false when it is malformed.
inline bool decodeSequence(const uint8_t*& p, const uint8_t* end, char16_t*& o) {
    const uint8_t lead = p[0];
    const qsizetype left = end - p;
    if (lead < 0xC2) // a stray continuation byte, or C0/C1 which only start overlong forms
        return false;
    if (lead < 0xE0) {
        if (left < 2 || !isContinuation(p[1]))
            return false;
        *o++ = char16_t(((lead & 0x1F) << 6) | (p[1] & 0x3F));
        p += 2;
        return true;
    }
    if (lead < 0xF0) {
        if (left < 3)
            return false;
        const uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;  // E0 80..9F would be overlong
        const uint8_t high = lead == 0xED ? 0x9F : 0xBF; // ED A0..BF would be a surrogate
        if (p[1] < low || p[1] > high || !isContinuation(p[2]))
            return false;
        *o++ = char16_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        p += 3;
        return true;
    }
    if (lead < 0xF5) {
        if (left < 4)
            return false;
        const uint8_t low = lead == 0xF0 ? 0x90 : 0x80;  // F0 80..8F would be overlong
        const uint8_t high = lead == 0xF4 ? 0x8F : 0xBF; // F4 90.. would pass U+10FFFF
        if (p[1] < low || p[1] > high || !isContinuation(p[2]) || !isContinuation(p[3]))
            return false;
        const char32_t c =
            char32_t(((lead & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
        *o++ = char16_t(0xD7C0 + (c >> 10));
        *o++ = char16_t(0xDC00 | (c & 0x3FF));
        p += 4;
        return true;
    }
    return false;
}

inline bool isHighSurrogate(char16_t c) {
    return (c & 0xFC00) == 0xD800;
}
inline bool isLowSurrogate(char16_t c) {
    return (c & 0xFC00) == 0xDC00;
}

// Encodes the unit at `p` (>= 0x80), with its low surrogate when it is a valid pair.
inline void encodeNonAscii(const char16_t*& p, const char16_t* end, uint8_t*& o) {
    char32_t c = *p++;
    if (c < 0x800) {
        *o++ = uint8_t(0xC0 | (c >> 6));
        *o++ = uint8_t(0x80 | (c & 0x3F));
        return;
    }
    if ((c & 0xF800) == 0xD800) {
        if (isHighSurrogate(char16_t(c)) && p < end && isLowSurrogate(*p)) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
            *o++ = uint8_t(0xF0 | (c >> 18));
            *o++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
            *o++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
            *o++ = uint8_t(0x80 | (c & 0x3F));
            return;
        }
        c = 0xFFFD;
    }
    *o++ = uint8_t(0xE0 | (c >> 12));
    *o++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
    *o++ = uint8_t(0x80 | (c & 0x3F));
}

} // namespace

Utf8Codec::Decoded Utf8Codec::decode(const char* in, qsizetype size, char16_t* out) {
    Decoded result;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(in);
    const uint8_t* const end = p + size;
    char16_t* o = out;
    for (;;) {
#if defined(__SSE2__)
        // Each output unit comes from at least one input byte, so `o` never runs ahead of `p`
        // and the full 16-unit store always fits, even when only part of it is kept.
        const __m128i zero = _mm_setzero_si128();
        const __m128i cr = _mm_set1_epi8('\r');
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
            const __m128i special =
                _mm_or_si128(v, _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, cr)));
            const unsigned mask = unsigned(_mm_movemask_epi8(special));
            if (mask == 0) {
                p += 16;
                o += 16;
                continue;
            }
            const int plain = std::countr_zero(mask);
            p += plain;
            o += plain;
            break;
        }
#endif
        if (p == end)
            break;
        const uint8_t byte = *p;
        if (byte >= 0x80) {
            do {
                if (!decodeSequence(p, end, o))
                    return result;
            } while (p != end && *p >= 0x80);
            continue;
        }
        ++p;
        if (byte == '\r') {
            if (p != end && *p == '\n') {
                result.sawCRLF = true; // the LF that follows is written as it is
                continue;
            }
            result.sawLoneCR = true;
            *o++ = u'\n';
        } else if (byte == 0) {
            return result;
        } else {
            *o++ = byte;
        }
    }
    result.valid = true;
    result.length = o - out;
    return result;
}

qsizetype Utf8Codec::encode(const char16_t* in, qsizetype size, const char* newline, int newlineSize,
                            char* out) {
    const char16_t* p = in;
    const char16_t* const end = in + size;
    uint8_t* o = reinterpret_cast<uint8_t*>(out);
    const bool lfAsIs = newlineSize == 1 && newline[0] == '\n';
    for (;;) {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i highBits = _mm_set1_epi16(short(0xFF80));
        // When LF stays LF, probe for a value that the non-ASCII test already catches.
        const __m128i lf = _mm_set1_epi16(lfAsIs ? 0x80 : '\n');
        while (end - p >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
            const __m128i plainA =
                _mm_andnot_si128(_mm_cmpeq_epi16(a, lf), _mm_cmpeq_epi16(_mm_and_si128(a, highBits), zero));
            const __m128i plainB =
                _mm_andnot_si128(_mm_cmpeq_epi16(b, lf), _mm_cmpeq_epi16(_mm_and_si128(b, highBits), zero));
            const unsigned special = ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(plainA, plainB))) & 0xFFFF;
            if (special == 0) {
                p += 16;
                o += 16;
                continue;
            }
            const int plain = std::countr_zero(special);
            p += plain;
            o += plain;
            break;
        }
#endif
        if (p == end)
            break;
        if (*p >= 0x80) {
            do
                encodeNonAscii(p, end, o);
            while (p != end && *p >= 0x80);
            continue;
        }
        const char16_t c = *p++;
        if (c == u'\n') {
            for (int i = 0; i < newlineSize; ++i)
                *o++ = uint8_t(newline[i]);
        } else {
            *o++ = uint8_t(c);
        }
    }
    return reinterpret_cast<char*>(o) - out;
}
