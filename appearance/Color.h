#pragma once

#include <QColor>
#include <QMetaType>
#include <QtGlobal>
#include <optional>

// A colour that remembers its colour space: sRGB (packed preference and preset colours) or
// calibrated RGB (the adaptive themes' palettes and fixed interface colours).
struct Color {
    enum class Space { sRGB, calibratedRGB };

    Space space = Space::sRGB;
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static Color sRGB(double red, double green, double blue, double alpha = 1);
    static Color calibrated(double red, double green, double blue, double alpha = 1);
    static Color calibratedWhite(double white, double alpha = 1);
    // The colour of the lowest 24 bits of 0xRRGGBB in the given space; higher bits are ignored.
    static Color packed(quint32 value, Space space = Space::sRGB);
    // A colour chosen in a Qt colour dialog, converted to sRGB; none when Qt cannot convert it.
    static std::optional<Color> fromQColor(const QColor& color);

    Color toSRGB() const;
    // 0xRRGGBB of the sRGB components, each clamped to 0…1, times 255, truncated toward zero:
    // (1.0, 0.5, 0.0) gives 0xFF7F00. This is the integer a chosen colour is stored as.
    quint32 truncatedRGB() const;
    QColor toQColor() const;

    friend bool operator==(const Color&, const Color&) = default;
};

Q_DECLARE_METATYPE(Color)
