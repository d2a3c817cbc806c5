#pragma once

#include <optional>

// The editor font size rules: the stored size clamped, zoom steps clamped, 13 points without one.
namespace FontSize {
inline constexpr double minimum = 9;
inline constexpr double maximum = 48;
inline constexpr double fallback = 13;

// The size a window starts at (and returns to on Actual Size) for the stored "editorFontSize".
double fromStored(std::optional<double> stored);
// The size after a zoom step; a change of 0 returns to fromStored(stored).
double zoomed(double current, double change, std::optional<double> stored);
} // namespace FontSize
