#include "appearance/AnsiColoring.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr qint8 plainText = 9;

std::string foregroundEscape(const Color& color) {
    const QColor c = color.toQColor();
    return "\x1b[38;2;" + std::to_string(c.red()) + ';' + std::to_string(c.green()) + ';' + std::to_string(c.blue()) + 'm';
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}
} // namespace

QByteArray AnsiColoring::render(const QString& text, const QList<SyntaxSpan>& spans, const Palette& palette) {
    const qsizetype n = text.size();
    if (n == 0)
        return {};

    // The kind painted last over each UTF-16 unit.
    std::vector<qint8> paint(size_t(n), plainText);
    for (const SyntaxSpan& span : spans) {
        const qsizetype start = std::clamp<qsizetype>(span.range.location, 0, n);
        const qsizetype end = std::clamp<qsizetype>(span.range.location + std::max<qsizetype>(span.range.length, 0), start, n);
        std::fill(paint.begin() + start, paint.begin() + end, qint8(span.token));
    }

    // Kinds that share a colour share one escape, so equal neighbours print no switch.
    std::array<std::string, 10> escapes;
    std::array<qint8, 10> colorClass{};
    for (qint8 k = 0; k <= plainText; ++k) {
        escapes[size_t(k)] = foregroundEscape(k == plainText ? palette.text : palette.tokens[size_t(k)]);
        colorClass[size_t(k)] = k;
        for (qint8 j = 0; j < k; ++j)
            if (escapes[size_t(j)] == escapes[size_t(k)]) {
                colorClass[size_t(k)] = colorClass[size_t(j)];
                break;
            }
    }

    std::string out;
    out.reserve(size_t(n) + size_t(n) / 8 + size_t(spans.size()) * 24 + 64);
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    qint8 current = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const qint8 wanted = colorClass[size_t(paint[size_t(i)])];
        if (wanted != current) {
            out += escapes[size_t(wanted)];
            current = wanted;
        }
        const char16_t unit = units[i];
        if (unit < 0x80) {
            out.push_back(char(unit));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            // A pair stays whole even when a span boundary falls between its halves.
            appendUtf8(out, QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    out += "\x1b[0m";
    return QByteArray(out.data(), qsizetype(out.size()));
}
