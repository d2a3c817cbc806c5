/*
 * Draws line numbers in a strip laid over the left margin that setThickness() reserves in the
 * editor. The editor's signals ask for a repaint; paintEvent() then calls labels(), which works
 * the positions out afresh from the blocks the editor shows and the document's line index, so no
 * position is stored that could go stale. The editor's margin and the strip's own geometry both
 * come from the thickness, and followEditor() has to run whenever that or the editor's size
 * changes.
 */
#include "main/LineRuler.h"

#include "appearance/EditorTheme.h"
#include "document/Document.h"
#include "main/CodeView.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

LineRuler::LineRuler(CodeView* editor) : QWidget(editor), editor_(editor) {
    // paintEvent() fills the whole exposed area itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    editor->installEventFilter(this);
    // Scrolling and edits arrive as update requests; a moved caret changes the emphasised line.
    connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // A scroll moves all the numbers; without one, repainting the strip beside the changed
        // rows is enough.
        if (dy != 0)
            update();
        else
            update(0, rect.y(), width(), rect.height());
    });
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(editor, &QPlainTextEdit::selectionChanged, this, qOverload<>(&QWidget::update));
    setThickness(initialThickness);
}

void LineRuler::setDocument(const Document* document) {
    document_ = document;
    update();
}

const LineIndex& LineRuler::index() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const LineIndex oneLine;
    return document_ ? document_->lineIndex() : oneLine;
}

void LineRuler::setDark(bool dark) {
    dark_ = dark;
    update();
}

LineRuler::Colors LineRuler::adaptiveColors(bool dark) {
    const EditorTheme::AdaptiveInterface colors = EditorTheme::adaptiveInterface(dark);
    return {colors.gutter.toQColor(), colors.currentLineNumber.toQColor(), colors.lineNumber.toQColor()};
}

void LineRuler::setThemeColors(std::optional<Colors> colors) {
    themeColors_ = std::move(colors);
    update();
}

LineRuler::Colors LineRuler::colors() const { return themeColors_.value_or(adaptiveColors(dark_)); }

// 1,234 lines have 4 digits, and at size 13 the sum is 6 * 13 * 0.64 = 49.92, so 58 is used;
// 100,000 lines have 6 digits and get 66.56.
qreal LineRuler::thicknessFor(qsizetype lineCount, qreal fontSize) {
    int digits = 1;
    for (qsizetype n = lineCount; n >= 10; n /= 10)
        ++digits;
    return std::max(initialThickness, (digits + 2) * fontSize * 0.64);
}

void LineRuler::setThickness(qreal thickness) {
    thickness_ = thickness;
    // Rounded up just as in followEditor(), so that the margin and the strip have the same width.
    if (editor_)
        editor_->setViewportMargins(qCeil(thickness), 0, 0, 0);
    followEditor();
    update();
}

// A font sized in pixels reports a point size of -1 and so gets 12 here.
qreal LineRuler::labelPointSize(qreal editorPointSize) {
    if (editorPointSize <= 0)
        return 12;
    return std::max<qreal>(10, editorPointSize - 1);
}

QFont LineRuler::labelFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(labelPointSize(editor_ ? editor_->font().pointSizeF() : 0));
    font.setWeight(QFont::Normal);
    return font;
}

void LineRuler::followEditor() {
    if (!editor_)
        return;
    const QRect area = editor_->contentsRect();
    setGeometry(area.left(), area.top(), qCeil(thickness_), area.height());
}

bool LineRuler::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the editor alone. No comparison with editor_: the editor still sends events
    // (losing focus) while it is being destroyed, when it is no longer a CodeView and reading
    // the pointer as one is undefined.
    if (event->type() == QEvent::Resize)
        followEditor();
    return QWidget::eventFilter(watched, event);
}

QList<LineRuler::Label> LineRuler::labels() const {
    QList<Label> result;
    if (!editor_)
        return result;
    const QFontMetricsF metrics(labelFont());
    const LineIndex& index = this->index();
    // With a selection, the line it starts on is the emphasised one, whichever end the caret is
    // at.
    const qsizetype current = index.line(editor_->textCursor().selectionStart());
    // The viewport starts at the gutter's top edge, so viewport y is gutter y.
    for (const CodeView::ShownBlock& shown : editor_->shownBlocks()) {
        const QTextBlock& block = shown.block;
        const qreal blockTop = shown.top;
        // Blocks wholly above the viewport are skipped, and so are those without laid out lines,
        // since lineAt(0) below needs one.
        if (blockTop + shown.height < 0 || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        const qsizetype start = block.position();
        const qsizetype line = index.line(start);
        // A block the index does not start a line at is not a line of its own.
        if (index.starts.value(line) != start)
            continue;
        const QTextLine firstRow = block.layout()->lineAt(0);
        const QString number = QString::number(line + 1);
        const qreal labelWidth = metrics.horizontalAdvance(number);
        // Centres the number in the block's first row: a row of 20 and a label of 14 put it 3
        // down. A label taller than the row starts at the row's top.
        const qreal top = blockTop + firstRow.y() + std::max<qreal>(0, (firstRow.height() - metrics.height()) / 2);
        // Aligned right: in a strip 58 wide, a label of 24 starts at 58 - 24 - 9 = 25.
        result.append({line + 1, QRectF(width() - labelWidth - labelMargin, top, labelWidth, metrics.height()),
                       line == current});
    }
    return result;
}

void LineRuler::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const Colors palette = colors();
    painter.fillRect(event->rect(), palette.background);
    painter.setFont(labelFont());
    const qreal ascent = QFontMetricsF(painter.font()).ascent();
    for (const Label& label : labels()) {
        if (!label.rect.intersects(event->rect()))
            continue;
        painter.setPen(label.current ? palette.current : palette.other);
        // drawText() takes a point on the baseline, hence the ascent added to the rectangle's top.
        painter.drawText(QPointF(label.rect.left(), label.rect.top() + ascent), QString::number(label.number));
    }
}
