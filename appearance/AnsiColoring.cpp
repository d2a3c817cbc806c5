/*
 * Renders text as UTF-8 with terminal escapes for 24-bit foreground colours. render first paints a
 * kind onto each UTF-16 unit, then replaces kinds with one representative per colour, and finally
 * writes runs of equal colour, with an escape only where the colour changes. A reset ends the
 * output, except that empty text gives empty output.
 */
#include "appearance/AnsiColoring.h"

#include <algorithm>
#include <vector>

namespace {
// The index after the token kinds 0 to 8. Kinds index ten-entry tables, so a span's token must lie
// within that range.
constexpr qint8 plainText = 9;
// "\x1b[38;2;255;255;255m"
constexpr qsizetype longestEscape = 19;

QByteArray foregroundEscape(const Color& color) {
    const QColor c = color.toQColor();
    return "\x1b[38;2;" + QByteArray::number(c.red()) + ';' + QByteArray::number(c.green()) + ';' +
           QByteArray::number(c.blue()) + 'm';
}

// Has no one-byte form, so the caller must write code points below 0x80 itself. U+00E9 becomes C3
// A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
char* appendUtf8(char* out, char32_t cp) {
    if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (cp & 0x3F));
    return out;
}
} // namespace

QByteArray AnsiColoring::render(const QString& text, const QList<SyntaxSpan>& spans, const Palette& palette) {
    const qsizetype n = text.size();
    if (n == 0)
        return {};

    // The kind painted last over each UTF-16 unit.
    std::vector<qint8> paint(size_t(n), plainText);
    // Later spans overwrite earlier ones where they overlap.
    for (const SyntaxSpan& span : spans) {
        const qsizetype start = std::clamp<qsizetype>(span.range.location, 0, n);
        // Clamped to the text: with n = 10, location 8 and length 5 paint 8 and 9. A negative
        // length paints nothing.
        const qsizetype end = std::clamp<qsizetype>(span.range.location + std::max<qsizetype>(span.range.length, 0), start, n);
        std::fill(paint.begin() + start, paint.begin() + end, qint8(span.token));
    }

    // Kinds that share a colour share one escape, so equal neighbours print no switch.
    std::array<QByteArray, 10> escapes;
    std::array<qint8, 10> colorClass{};
    for (qint8 k = 0; k <= plainText; ++k) {
        escapes[size_t(k)] = foregroundEscape(k == plainText ? palette.text : palette.tokens[size_t(k)]);
        colorClass[size_t(k)] = k;
        for (qint8 j = 0; j < k; ++j)
            if (escapes[size_t(j)] == escapes[size_t(k)]) {
                // If kinds 2 and 5 have the same colour, both get class 2.
                colorClass[size_t(k)] = colorClass[size_t(j)];
                break;
            }
    }
    for (qint8& k : paint)
        k = colorClass[size_t(k)];

    // One buffer, grown before each run to hold it (at most three bytes a unit) and cut to fit.
    QByteArray result;
    // Only a first guess, 1314 bytes for 1000 units; makeRoom enlarges it when needed.
    result.resize(n + n / 4 + 64);
    char* out = result.data();
    const auto makeRoom = [&](qsizetype bytes) {
        const qsizetype used = out - result.data();
        if (result.size() - used < bytes) {
            // Resizing may move the buffer, so out is set again from its offset. Doubling keeps
            // such moves few, and the second value covers a run larger than that.
            result.resize(std::max(result.size() * 2, used + bytes));
            out = result.data() + used;
        }
    };
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    // Matches no kind, so the first run writes its escape even when it is plain text.
    qint8 current = -1;
    for (qsizetype i = 0; i < n;) {
        const qint8 kind = paint[size_t(i)];
        qsizetype end = i + 1;
        while (end < n && paint[size_t(end)] == kind)
            ++end;
        // A pair stays whole even when a span boundary falls between its halves.
        if (end < n && QChar::isLowSurrogate(units[end]) && QChar::isHighSurrogate(units[end - 1]))
            ++end;
        // A surrogate pair takes four bytes for two units, within the three per unit. The extra 4
        // leaves room for the closing reset, which is written without a check.
        makeRoom(longestEscape + 3 * (end - i) + 4);
        // Runs on either side of a low surrogate absorbed above can have the same kind, and then
        // no escape is needed.
        if (kind != current) {
            const QByteArray& escape = escapes[size_t(kind)];
            out = std::copy(escape.begin(), escape.end(), out);
            current = kind;
        }
        for (; i < end; ++i) {
            const char16_t unit = units[i];
            if (unit < 0x80) {
                *out++ = char(unit);
            } else if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
                out = appendUtf8(out, QChar::surrogateToUcs4(unit, units[i + 1]));
                ++i;
            } else {
                // A lone surrogate has no valid UTF-8 form, so U+FFFD stands in for it, also in
                // three bytes.
                out = appendUtf8(out, QChar::isSurrogate(unit) ? char32_t(0xFFFD) : char32_t(unit));
            }
        }
    }
    out = std::copy_n("\x1b[0m", 4, out);
    result.truncate(out - result.data());
    return result;
}
