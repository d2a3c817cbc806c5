/*
 * Derives panel colours from a palette by trying blends and keeping the first whose contrast
 * passes the shared limit. Both searches begin at the preferred look and step towards the plain
 * palette colour, which is returned unchecked if no blend passes.
 */
#include "main/PanelColors.h"

#include <cmath>

namespace {
// Channels are gamma-encoded, so each is made linear before the weighted sum.
double luminance(const QColor& color) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor mix(const QColor& from, const QColor& to, double share) {
    const QColor a = from.toRgb(), b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

constexpr double readable = 4.5;
} // namespace

double PanelColors::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor PanelColors::secondaryText(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window), text = palette.color(QPalette::WindowText);
    // Black text on white starts as a grey of 0.35 per channel, about 7:1, so the first try is
    // returned.
    for (double share = 0.65; share < 1; share += 0.05) {
        const QColor candidate = mix(window, text, share);
        if (contrast(candidate, window) >= readable)
            return candidate;
    }
    return text;
}

QColor PanelColors::noticeBackground(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window), text = palette.color(QPalette::WindowText);
    // Less highlight at each step brings the background back towards the window colour.
    for (double share = 0.2; share > 0; share -= 0.05) {
        const QColor candidate = mix(window, palette.color(QPalette::Highlight), share);
        if (contrast(candidate, text) >= readable)
            return candidate;
    }
    return window;
}
