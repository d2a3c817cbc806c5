#include "main/CodeView.h"

#include "appearance/EditorTheme.h"
#include "document/Document.h"
#include "main/LongLineDirection.h"
#include "main/LongLineFormats.h"
#include "main/LongLinePainter.h"
#include "text/EditingRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace {
constexpr int completionDelayMs = 300;

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

bool commandModifiers(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}
} // namespace

CodeView::CodeView(QWidget* parent) : QPlainTextEdit(parent) {
    completionTimer_ = new QTimer(this);
    completionTimer_->setSingleShot(true);
    completionTimer_->setInterval(completionDelayMs);
    connect(completionTimer_, &QTimer::timeout, this, &CodeView::completeAutomatically);

    completionModel_ = new QStringListModel(this);
    completer_ = new QCompleter(completionModel_, this);
    completer_->setWidget(this);
    // The list is computed here (with its own case rules), so the completer must not filter it.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &CodeView::insertCompletion);

    // The band follows the selection's start, which QPlainTextEdit alone would not repaint.
    connect(this, &QPlainTextEdit::cursorPositionChanged, viewport(), qOverload<>(&QWidget::update));
    connect(this, &QPlainTextEdit::selectionChanged, viewport(), qOverload<>(&QWidget::update));

    // Qt places the caret right after an edit, laying its block out first when the edit left it
    // without lines: its direction is read once, here, before that.
    connect(document(), &QTextDocument::contentsChanged, this,
            [this] { LongLineDirection::settle(textCursor().block(), true); });
}

QString CodeView::text() const {
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

void CodeView::select(TextRange range) {
    if (loading_ && (!waiting_.isEmpty() || range.end() > document()->characterCount() - 1)) {
        waitingSelection_ = range;
        whenLoaded([this, range] { select(range); });
        return;
    }
    waitingSelection_.reset();
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

TextRange CodeView::selection() const {
    if (waitingSelection_)
        return *waitingSelection_;
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void CodeView::setLoading(bool loading) {
    loading_ = loading;
    // One at a time from the front: an action may queue more behind it, or end the load again.
    while (!loading_ && !waiting_.isEmpty())
        waiting_.takeFirst()();
}

void CodeView::whenLoaded(std::function<void()> action) {
    if (loading_)
        waiting_.append(std::move(action));
    else
        action();
}

QRect CodeView::activeRowRect() const {
    if (!EditorTheme::activeLineEnabled())
        return {};
    const int loc = std::min(textCursor().selectionStart(), document()->characterCount() - 1);
    const QTextBlock block = document()->findBlock(loc);
    if (!block.isValid())
        return {};
    // Walk down from the first visible block, as QPlainTextEdit paints, so that a caret far
    // outside the viewport costs at most one screenful of blocks.
    const QTextBlock first = firstVisibleBlock();
    if (!first.isValid() || block.blockNumber() < first.blockNumber())
        return {};
    qreal blockTop = blockBoundingGeometry(first).translated(contentOffset()).top();
    for (QTextBlock above = first; above != block; above = above.next()) {
        if (blockTop > viewport()->height())
            return {};
        blockTop += blockBoundingRect(above).height();
    }
    if (blockTop > viewport()->height())
        return {};
    blockBoundingRect(block); // lays the block out when it has not been yet
    const QTextLayout* layout = block.layout();
    QTextLine row = layout ? layout->lineForTextPosition(loc - block.position()) : QTextLine();
    if (!row.isValid() && layout && layout->lineCount() > 0)
        row = layout->lineAt(layout->lineCount() - 1);
    const qreal top = blockTop + (row.isValid() ? row.y() : 0);
    const qreal height = row.isValid() ? row.height() : QFontMetricsF(font()).height();
    return QRectF(0, top, viewport()->width(), height).toAlignedRect();
}

QList<CodeView::ShownBlock> CodeView::shownBlocks() const {
    QList<ShownBlock> blocks;
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    for (; block.isValid() && top <= viewport()->height(); block = block.next()) {
        // A long line laid out here for the first time keeps its glyphs from this layout on
        // (LongLineGlyphs keeps them while it is shown): without, the layout drops them at its
        // end and the paint right after shapes the whole line again.
        if (block.length() >= LongLineGlyphs::longFrom)
            block.layout()->setCacheEnabled(true);
        const qreal height = blockBoundingRect(block).height();
        if (block.isVisible())
            blocks.append({block, top, height});
        top += height;
    }
    return blocks;
}

void CodeView::paintEvent(QPaintEvent* event) {
    const QList<ShownBlock> blocks = shownBlocks();
    QList<QTextBlock> shown;
    for (const ShownBlock& each : blocks)
        shown.append(each.block);
    longLines_.show(document(), shown);
    for (const QTextBlock& block : shown)
        LongLineDirection::settle(block);
    // Painted before the text so that text, selection and caret lie over the band.
    const QRect band = activeRowRect() & event->rect();
    if (!band.isEmpty()) {
        QPainter painter(viewport());
        painter.fillRect(band, EditorTheme::activeLineColor().toQColor());
    }
    // The rows of long lines show only their part on screen; Qt paints the rest of the viewport
    // a band at a time. Qt paints a line whose bottom edge touches a band, so a long line's row
    // takes one pixel row more, painted with the line below.
    QRegion rest(event->rect());
    if (lineWrapMode() == NoWrap && !overwriteMode()) {
        QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
        if (isReadOnly() && !(textInteractionFlags() & Qt::TextSelectableByKeyboard))
            context.cursorPosition = -1;
        QPainter painter(viewport());
        const qreal left = contentOffset().x();
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const ShownBlock& each = blocks[i];
            const int top = int(std::floor(each.top));
            const int bottom = int(std::ceil(each.top + each.height));
            const QRect row = QRect(0, top, viewport()->width(), bottom - top + 1) & event->rect();
            if (each.block.length() < LongLineFormats::longFrom || row.isEmpty() ||
                !LongLinePainter::paint(painter, each.block, QPointF(left, each.top), row, context, cursorWidth()))
                continue;
            // The lines next to it may reach into its first and last pixel rows.
            for (const qsizetype next : {i - 1, i + 1})
                if (next >= 0 && next < blocks.size())
                    LongLinePainter::paintWhole(painter, blocks[next].block, QPointF(left, blocks[next].top), row,
                                                context, cursorWidth());
            rest -= row;
        }
    }
    for (const QRect& part : rest) {
        QPaintEvent partEvent(part);
        QPlainTextEdit::paintEvent(&partEvent);
    }
}

void CodeView::keyPressEvent(QKeyEvent* event) {
    if (isModifierKey(event->key())) { // holding Shift for a capital neither cancels nor closes
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Return, Tab and completion insert through the cursor, which ignores read-only.
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    completionTimer_->stop();
    const bool listShown = completer_->popup()->isVisible();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (listShown && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                      key == Qt::Key_Backtab || key == Qt::Key_Escape)) {
        event->ignore(); // the completer chooses or dismisses
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !commandModifiers(modifiers)) {
        insertNewline();
    } else if (key == Qt::Key_Tab && !(modifiers & ~Qt::KeypadModifier)) {
        insertTab();
    } else if (key == Qt::Key_Space && (modifiers & Qt::ControlModifier)) {
        complete();
        return;
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }

    const bool wordKey = !commandModifiers(modifiers) && EditingRules::isWordKey(event->text());
    if (listShown) {
        // Typing on narrows the list already shown; anything else closes it.
        if (!wordKey || !showCompletions(0))
            completer_->popup()->hide();
    } else if (wordKey) {
        scheduleCompletion();
    }
}

void CodeView::inputMethodEvent(QInputMethodEvent* event) {
    completionTimer_->stop();
    QPlainTextEdit::inputMethodEvent(event);
    if (event->preeditString().isEmpty() && EditingRules::isWordKey(event->commitString()))
        scheduleCompletion();
}

QString CodeView::currentText() const { return document_ ? document_->text() : text(); }

// The insertion is worked out before the edit: the document's text is still shared with
// currentText() until then, and an edit while shared would copy it whole.
void CodeView::insertNewline() {
    const QTextCursor cursor = textCursor();
    const QString inserted = EditingRules::newlineInsertion(currentText(), cursor.selectionStart(), language.editing());
    textCursor().insertText(inserted);
    ensureCursorVisible();
}

void CodeView::insertTab() {
    const QTextCursor cursor = textCursor();
    const QString inserted = EditingRules::tabInsertion(currentText(), cursor.selectionStart(), language.editing());
    textCursor().insertText(inserted);
    ensureCursorVisible();
}

void CodeView::scheduleCompletion() { completionTimer_->start(); }

void CodeView::completeAutomatically() {
    if (window()->focusWidget() != this || textCursor().hasSelection())
        return;
    const QTextLayout* layout = textCursor().block().layout();
    if (layout && !layout->preeditAreaText().isEmpty())
        return;
    showCompletions(EditingRules::automaticMinimum);
}

void CodeView::complete() {
    completionTimer_->stop();
    if (isReadOnly() || !showCompletions(0))
        QApplication::beep();
}

bool CodeView::showCompletions(qsizetype longerThan) {
    const QString all = currentText();
    const TextRange partial = EditingRules::partialWordRange(all, textCursor().selectionStart());
    if (partial.length <= longerThan)
        return false;
    const QStringList candidates = EditingRules::completions(all, partial, language.editing());
    if (candidates.isEmpty())
        return false;
    completionRange_ = partial;
    completionModel_->setStringList(candidates);
    QAbstractItemView* popup = completer_->popup();
    // The list is part of the text: the editor's font at its zoom, the theme's colours, and a
    // line around it halfway between text and background so it stands apart from the text.
    popup->setFont(font());
    QPalette colors = palette();
    const QColor text = colors.color(QPalette::Text), background = colors.color(QPalette::Base);
    colors.setColor(QPalette::WindowText, QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                                                 (text.blue() + background.blue()) / 2));
    popup->setPalette(colors);
    popup->setFrameShape(QFrame::Box);
    popup->setFrameShadow(QFrame::Plain);
    QRect place = cursorRect().translated(viewport()->geometry().topLeft());
    place.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width() + 8);
    completer_->complete(place);
    popup->setCurrentIndex(completer_->completionModel()->index(0, 0));
    return true;
}

void CodeView::insertCompletion(const QString& word) {
    QTextCursor cursor = textCursor();
    const int end = std::max(cursor.selectionEnd(), int(completionRange_.end()));
    cursor.setPosition(int(completionRange_.location));
    cursor.setPosition(std::min(end, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    cursor.insertText(word);
    setTextCursor(cursor);
}

// Without wrapping, a line's layout does not depend on the view's width, yet QPlainTextEdit
// lays out every block again on each width change: over a second and hundreds of megabytes
// for a 20 MB file. Passing the event on with the width unchanged keeps the scroll bars right
// and skips that relayout; turning wrapping on relayouts the document itself.
void CodeView::resizeEvent(QResizeEvent* event) {
    if (lineWrapMode() == NoWrap && event->oldSize().width() != event->size().width()) {
        QResizeEvent sameWidth(event->size(), QSize(event->size().width(), event->oldSize().height()));
        QPlainTextEdit::resizeEvent(&sameWidth);
        return;
    }
    QPlainTextEdit::resizeEvent(event);
}

// A new font changes the line height but not the number of lines, so QPlainTextEdit leaves the
// scroll range as it was until the next resize: scrolling to the caret right after a zoom would
// be cut short by the old range. The resize handler with the width unchanged brings it up to date.
void CodeView::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        QResizeEvent sameSize(viewport()->size(), viewport()->size());
        QPlainTextEdit::resizeEvent(&sameSize);
    }
}

bool CodeView::canInsertFromMimeData(const QMimeData* source) const {
    const QList<QUrl> urls = source->urls();
    if (std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); }))
        return false;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

QMimeData* CodeView::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    // The document holds more than the view only while a file loads.
    const qsizetype shown = document()->characterCount() - 1;
    if (document_ && cursor.hasSelection() && cursor.selectionEnd() == shown && document_->text().size() > shown) {
        auto* data = new QMimeData;
        data->setText(document_->text().sliced(cursor.selectionStart()));
        return data;
    }
    return QPlainTextEdit::createMimeDataFromSelection();
}
