#pragma once

#include <QColor>
#include <QPalette>

// Colours of the panels around the text (find panel, folded-preview banner, reload bar, status
// line). They come from the desktop's palette, never from the editor's theme: a dark theme darkens
// the text, its gutter and the folded preview only, and every panel stays readable in each theme.
namespace PanelColors {
// WCAG contrast ratio of two opaque colours: 1 (same luminance) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);
// Subdued text on the window colour that still reads as body text: at least 4.5 : 1.
QColor secondaryText(const QPalette& palette);
// The background of a notice bar: the window colour tinted towards the highlight colour, with
// the window text at least 4.5 : 1 on it.
QColor noticeBackground(const QPalette& palette);
} // namespace PanelColors
