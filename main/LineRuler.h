#pragma once

#include "text/LineIndex.h"

class Document;

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class CodeView;

// The line-number gutter at the left of a CodeView: the number of each line beside its first
// visual row, the line of the insertion point emphasised. It paints from what the window gives
// it (the document's line index, `dark`, the theme colours) and repaints itself on scrolling,
// edits and caret moves.
class LineRuler : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal initialThickness = 58;
    static constexpr qreal labelMargin = 9;

    // Becomes a child of `editor`, in a margin reserved at its left edge.
    explicit LineRuler(CodeView* editor);

    CodeView* editor() const { return editor_; }

    // The document shown in the editor, whose line index the numbers come from; none: one line.
    void setDocument(const Document* document);
    const LineIndex& index() const;
    // Dark variant of the colours used while no preset theme is in force.
    bool dark() const { return dark_; }
    void setDark(bool dark);

    struct Colors {
        QColor background;
        QColor current; // the number of the insertion point's line
        QColor other;
        friend bool operator==(const Colors&, const Colors&) = default;
    };
    // The colours without a preset theme.
    static Colors adaptiveColors(bool dark);
    // A preset theme's gutter, foreground and muted colours; none restores adaptiveColors(dark()).
    void setThemeColors(std::optional<Colors> colors);
    Colors colors() const;

    // The width the window sets when it applies the editor font: room for the digits of the
    // line count plus two, at 0.64 of the font size each, never below 58.
    static qreal thicknessFor(qsizetype lineCount, qreal fontSize);
    qreal thickness() const { return thickness_; }
    void setThickness(qreal thickness);

    // Label size for an editor font size: one point smaller, at least 10; 12 without a size.
    static qreal labelPointSize(qreal editorPointSize);

    // One number as it is painted: the 1-based line, its baseline box in gutter coordinates
    // and whether it is the emphasised line.
    struct Label {
        qsizetype number = 0;
        QRectF rect;
        bool current = false;
    };
    // The labels of the rows visible in the editor, top to bottom.
    QList<Label> labels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followEditor();
    QFont labelFont() const;

    QPointer<CodeView> editor_;
    const Document* document_ = nullptr;
    bool dark_ = false;
    std::optional<Colors> themeColors_;
    qreal thickness_ = initialThickness;
};
