/*
 * Reads an optional sign and then digits, testing each step before taking it so that the
 * arithmetic cannot overflow.
 */
#include "text/LineNumberInput.h"

#include <limits>

std::optional<qint64> LineNumberInput::parse(QStringView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        i = 1;
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range is one larger, so the minimum still parses.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        const int digit = unit - u'0';
        // At -922337203685477580 a digit 8 still fits and gives the minimum, while 9 moves the
        // bound to -922337203685477579 and is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}
