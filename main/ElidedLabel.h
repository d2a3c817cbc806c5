#pragma once

#include <QLabel>

// A one-line label that cuts its text at the tail to the width it is given instead of widening
// its window; text() keeps the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // Text in the subdued colour of secondary information (still readable on the window colour),
    // worked out from the palette at each paint, so it follows palette changes.
    void setSecondary(bool secondary);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool secondary_ = false;
};
