/*
 * Converts a window rectangle to text and back, rejecting text that would not give a usable
 * window.
 */
#include "platform/RectText.h"

#include <QRegularExpression>
#include <cmath>

QString RectText::format(const QRect& rect) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

std::optional<QRect> RectText::parse(const QString& text) {
    // Fractions are accepted (rounded) so a value written by another build still places the window.
    static const QRegularExpression form(QStringLiteral(
        R"(^\{\{\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\}\s*,\s*\{\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*\}\}$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        // Halves round away from zero: 10.5 becomes 11 and -10.5 becomes -11.
        const double value = std::round(match.captured(i + 1).toDouble());
        // The pattern admits any number of digits; this bound keeps the conversion to int in
        // range.
        if (std::abs(value) > 1e6)
            return std::nullopt;
        values[i] = int(value);
    }
    // Tested after rounding, so a width of 0.4 is refused as 0.
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}
