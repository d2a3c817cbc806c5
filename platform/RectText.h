#pragma once

#include <QRect>
#include <QString>
#include <optional>

// The text form of a window rectangle stored under "windowFrame": "{{x, y}, {w, h}}", the origin
// being the top-left corner in Qt's screen coordinates. Lossless for integer geometry.
namespace RectText {
QString format(const QRect& rect);
// The rectangle, or none when the text is not exactly that form or the size is not positive.
std::optional<QRect> parse(const QString& text);
} // namespace RectText
