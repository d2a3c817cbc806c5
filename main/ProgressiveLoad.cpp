#include "main/ProgressiveLoad.h"

#include "platform/LargeBlocks.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The characters a text view turns into a block break; a CR directly before an LF joins it.
bool breaksAfter(QStringView text, qsizetype i) {
    switch (text[i].unicode()) {
    case u'\n':
    case 0x2029: // paragraph separator
    case 0xFDD0: // the beginning and end of a frame, to the text document
    case 0xFDD1: return true;
    case u'\r': return i + 1 == text.size() || text[i + 1] != u'\n';
    default: return false;
    }
}

// The first unit that a text view turns into a line break of its own although the text holds
// no LF there (CR, U+2029, the frame marks), or the size. Eight units at a time: every long
// file is scanned before its window shows.
qsizetype firstViewBreak(QStringView text) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i paragraph = _mm_set1_epi16(static_cast<short>(0x2029));
    // U+FDD0 and U+FDD1 differ only in their lowest bit.
    const __m128i frame = _mm_set1_epi16(static_cast<short>(0xFDD0));
    const __m128i allButLowest = _mm_set1_epi16(static_cast<short>(0xFFFE));
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, cr), _mm_cmpeq_epi16(units, paragraph)),
                         _mm_cmpeq_epi16(_mm_and_si128(units, allButLowest), frame));
        if (const int mask = _mm_movemask_epi8(found))
            return p - begin + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; p != end; ++p)
        if (*p == u'\r' || *p == 0x2029 || *p == 0xFDD0 || *p == 0xFDD1)
            return p - begin;
    return text.size();
}

// A cut between these two units would change what the view makes of them.
bool holdsTogether(QChar before, QChar after) {
    return (before.isHighSurrogate() && after.isLowSurrogate()) || (before == u'\r' && after == u'\n');
}
} // namespace

qsizetype ProgressiveLoad::chunkEnd(QStringView text, qsizetype from, qsizetype size) {
    const qsizetype reach = from + std::max<qsizetype>(size, 1);
    if (reach >= text.size())
        return text.size();
    for (qsizetype i = reach - 1; i >= from; --i)
        if (breaksAfter(text, i))
            return i + 1;
    // A line longer than a chunk: cut inside it, but not inside a pair.
    qsizetype end = reach;
    if (holdsTogether(text[end - 1], text[end]))
        end = end - 1 > from ? end - 1 : end + 1;
    return end;
}

qsizetype ProgressiveLoad::wholeLinesEnd(QStringView text, qsizetype from, qsizetype size) {
    const qsizetype end = chunkEnd(text, from, size);
    if (end == text.size() || breaksAfter(text, end - 1))
        return end;
    for (qsizetype i = end; i < text.size(); ++i)
        if (breaksAfter(text, i))
            return i + 1;
    return text.size();
}

std::optional<QString> ProgressiveLoad::asViewHolds(const QString& text) {
    const qsizetype first = firstViewBreak(text);
    if (first == text.size())
        return std::nullopt;
    QString held = text.first(first);
    held.reserve(text.size());
    for (qsizetype i = first; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        held.append(breaksAfter(text, i) ? QChar(u'\n') : text[i]);
    }
    return held;
}

ProgressiveLoad::ProgressiveLoad(QPlainTextEdit* view, QString text, QObject* parent, qsizetype chunk,
                                 qsizetype first)
    : QObject(parent), view_(view), text_(std::move(text)), chunk_(std::max<qsizetype>(chunk, 1)) {
    wasReadOnly_ = view->isReadOnly();
    inserted_ = chunkEnd(text_, 0, first);
    view->setPlainText(text_.first(inserted_));
    // The rest is the file as read, not an edit: no undo step, and a click meanwhile types nothing.
    view->document()->setUndoRedoEnabled(false);
    view->setReadOnly(true);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &ProgressiveLoad::slice);
    if (inserted_ == text_.size())
        QTimer::singleShot(0, this, &ProgressiveLoad::complete);
    else
        timer_->start();
}

ProgressiveLoad::~ProgressiveLoad() { delete bar_; }

int ProgressiveLoad::percent() const {
    return text_.isEmpty() ? 100 : int(inserted_ * 100 / text_.size());
}

void ProgressiveLoad::showProgressIn(QWidget* line) {
    if (done_ || bar_ || !line || !line->layout())
        return;
    bar_ = new QProgressBar(line);
    bar_->setRange(0, 100);
    bar_->setValue(percent());
    bar_->setTextVisible(false);
    bar_->setMaximumWidth(160);
    bar_->setMaximumHeight(12);
    line->layout()->addWidget(bar_);
}

void ProgressiveLoad::slice() {
    if (!view_) {
        done_ = true;
        return;
    }
    QElapsedTimer spent;
    spent.start();
    do
        insertUpTo(wholeLinesEnd(text_, inserted_, chunk_));
    while (inserted_ < text_.size() && spent.elapsed() < sliceMs);
    if (inserted_ < text_.size()) {
        if (const int now = percent(); now != percent_) {
            percent_ = now;
            showProgress();
            if (bar_)
                bar_->setValue(now);
            emit progressed(now);
        }
        timer_->start();
        return;
    }
    complete();
}

void ProgressiveLoad::insertUpTo(qsizetype end) {
    if (end <= inserted_)
        return;
    QTextDocument* document = view_->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // The document's listeners hear of no slice, since what they keep of the text already is
    // the whole of it. The layout takes in every slice, but the view hears of it only at each
    // step of the progress (showProgress): a repaint and a new scroll range per slice cost as
    // much again as the slices themselves.
    const QSignalBlocker quiet(document);
    const QSignalBlocker unseen(document->documentLayout());
    // A piece that lengthens a line makes Qt lay the line out at once. The caret's line keeps its
    // glyphs anyway (LongLineGlyphs); kept from this layout on, a long one is not shaped whole
    // again by the paint right after.
    if (cursor.block() == view_->textCursor().block())
        cursor.block().layout()->setCacheEnabled(true);
    cursor.insertText(QStringView(text_).sliced(inserted_, end - inserted_).toString());
    inserted_ = end;
}

void ProgressiveLoad::showProgress() {
    if (!view_)
        return;
    LargeBlocks::growInLargePages();
    QAbstractTextDocumentLayout* layout = view_->document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
    emit layout->update();
}

void ProgressiveLoad::complete() {
    if (done_)
        return;
    done_ = true;
    timer_->stop();
    delete bar_;
    if (view_) {
        showProgress();
        view_->document()->setUndoRedoEnabled(true);
        view_->document()->setModified(false);
        view_->setReadOnly(wasReadOnly_);
    }
    // Only the view needed it; the caller keeps its own copy of the text.
    text_ = QString();
    percent_ = 100;
    emit progressed(100);
    emit finished();
}
