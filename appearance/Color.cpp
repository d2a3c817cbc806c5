#include "appearance/Color.h"

#include <algorithm>

Color Color::sRGB(double red, double green, double blue, double alpha) {
    return {Space::sRGB, red, green, blue, alpha};
}

Color Color::calibrated(double red, double green, double blue, double alpha) {
    return {Space::calibratedRGB, red, green, blue, alpha};
}

Color Color::calibratedWhite(double white, double alpha) { return calibrated(white, white, white, alpha); }

Color Color::packed(quint32 value, Space space) {
    return {space, ((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1.0};
}

std::optional<Color> Color::fromQColor(const QColor& color) {
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    return sRGB(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

// Linux desktops paint without colour management, so calibrated components are shown as
// sRGB components unchanged. That keeps every palette value exact on screen and makes a
// calibrated colour opened in the colour dialog and stored back round-trip to the same value.
Color Color::toSRGB() const { return {Space::sRGB, red, green, blue, alpha}; }

quint32 Color::truncatedRGB() const {
    const Color c = toSRGB();
    // Written so that NaN clamps to 0 rather than reaching the integer conversion.
    const auto channel = [](double v) { return quint32((v > 0 ? std::min(v, 1.0) : 0.0) * 255.0); };
    return (channel(c.red) << 16) | (channel(c.green) << 8) | channel(c.blue);
}

QColor Color::toQColor() const {
    const Color c = toSRGB();
    const auto unit = [](double v) { return float(v > 0 ? std::min(v, 1.0) : 0.0); };
    return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
}
