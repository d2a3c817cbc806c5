/*
 * Paints the label's text shortened to the current width, working out the cut at each paint, so a
 * wider label shows more again without the text being set anew.
 */
#include "main/ElidedLabel.h"

#include "main/PanelColors.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // Ignored lets the layout shrink the label below its size hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

QSize ElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()}; }

void ElidedLabel::setSecondary(bool secondary) {
    secondary_ = secondary;
    update();
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // A copy, so the subdued colour reaches this paint only and the widget's palette stays
    // unchanged.
    QPalette colors = palette();
    if (secondary_)
        colors.setColor(foregroundRole(), PanelColors::secondaryText(colors));
    style()->drawItemText(&painter, area, int(alignment()), colors, isEnabled(), shown, foregroundRole());
}
