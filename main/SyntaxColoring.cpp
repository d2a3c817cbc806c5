#include "main/SyntaxColoring.h"

#include "main/LongLineFormats.h"
#include "syntax/SpanWorker.h"
#include "syntax/SyntaxGrammar.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {
// A block's colours; they move with the block when edits above it renumber the blocks.
struct BlockColours : QTextBlockUserData {
    QList<QTextLayout::FormatRange> formats;
    // The stretch of a long block given its colours (LongLineFormats::windowed); none while
    // no paint has chosen it.
    std::optional<TextRange> window;
    bool applied = false;
    // The colouring the formats were taken from (SyntaxColoring's epoch_).
    quint64 epoch = 0;
};

BlockColours* coloursOf(const QTextBlock& block) { return dynamic_cast<BlockColours*>(block.userData()); }

// `always`: a block without colours too, which a long block needs for its plain shaping.
void applyTo(QTextBlock block, bool always = false) {
    BlockColours* colours = coloursOf(block);
    if (!colours && always) {
        colours = new BlockColours;
        block.setUserData(colours);
    }
    if (!colours || (colours->applied && !always))
        return;
    block.layout()->setFormats(LongLineFormats::forLayout(colours->formats, block.text(), colours->window));
    colours->applied = true;
}

// The formats of each block that starts at starts[i] (ascending), the last ending at `end`, in
// one pass over the spans in list order, so a later span stays after an earlier one in its
// block's list and wins where they overlap.
std::vector<QList<QTextLayout::FormatRange>> formatsByBlock(const QList<SyntaxSpan>& spans,
                                                            const std::vector<qsizetype>& starts, qsizetype end,
                                                            const std::array<QTextCharFormat, 9>& formats) {
    std::vector<QList<QTextLayout::FormatRange>> byBlock(starts.size());
    if (starts.empty())
        return byBlock;
    for (const SyntaxSpan& span : spans) {
        qsizetype from = std::clamp<qsizetype>(span.range.location, starts.front(), end);
        const qsizetype to = std::clamp<qsizetype>(span.range.end(), from, end);
        if (from >= to)
            continue;
        size_t block = size_t(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin() - 1);
        while (from < to && block < starts.size()) {
            const qsizetype blockEnd = block + 1 < starts.size() ? starts[block + 1] - 1 : end;
            const qsizetype stop = std::min(to, blockEnd);
            if (stop > from)
                byBlock[block].append({int(from - starts[block]), int(stop - from), formats[size_t(span.token)]});
            from = blockEnd + 1;
            ++block;
        }
    }
    return byBlock;
}

// The formats of the one block over from..end, from spans in order of their starts; reach[i] is
// the furthest end of spans[0..i], so the search starts at the first span that gets past `from`
// and stops at the first that starts at `end` or later, later spans still after earlier ones.
QList<QTextLayout::FormatRange> formatsOver(const QList<SyntaxSpan>& spans, const std::vector<qsizetype>& reach,
                                            qsizetype from, qsizetype end,
                                            const std::array<QTextCharFormat, 9>& formats) {
    QList<QTextLayout::FormatRange> over;
    for (auto i = qsizetype(std::upper_bound(reach.begin(), reach.end(), from) - reach.begin()); i < spans.size(); ++i) {
        const SyntaxSpan& span = spans[i];
        if (span.range.location >= end)
            break;
        const qsizetype start = std::max(span.range.location, from);
        const qsizetype stop = std::min(span.range.end(), end);
        if (stop > start)
            over.append({int(start - from), int(stop - start), formats[size_t(span.token)]});
    }
    return over;
}

// Gives each block from `first` on its formats, to be set when it is next painted.
void store(QTextBlock block, std::vector<QList<QTextLayout::FormatRange>>& byBlock, bool always, quint64 epoch) {
    for (size_t number = 0; number < byBlock.size() && block.isValid(); block = block.next(), ++number) {
        BlockColours* colours = coloursOf(block);
        if (byBlock[number].isEmpty() && !colours && !always)
            continue;
        if (!colours) {
            colours = new BlockColours;
            block.setUserData(colours);
        }
        colours->formats = std::move(byBlock[number]);
        colours->applied = false;
        colours->epoch = epoch;
    }
}

bool startsInOrder(const QList<SyntaxSpan>& spans) {
    return std::is_sorted(spans.cbegin(), spans.cend(),
                          [](const SyntaxSpan& a, const SyntaxSpan& b) { return a.range.location < b.range.location; });
}

std::vector<qsizetype> reachOf(const QList<SyntaxSpan>& spans) {
    std::vector<qsizetype> reach;
    reach.reserve(size_t(spans.size()));
    qsizetype furthest = 0;
    for (const SyntaxSpan& span : spans)
        reach.push_back(furthest = std::max(furthest, span.range.end()));
    return reach;
}
} // namespace

SyntaxColoring::SyntaxColoring(QPlainTextEdit* view, std::optional<QByteArray> script)
    : QObject(view), view_(view), worker_(new SpanWorker(std::move(script), SpanWorker::jobLimit, this)) {
    view->viewport()->installEventFilter(this);
    connect(view->document(), &QTextDocument::contentsChange, this, &SyntaxColoring::noteEdit);
    connect(worker_, &SpanWorker::finished, this, &SyntaxColoring::received);
}

SyntaxColoring::~SyntaxColoring() = default;

void SyntaxColoring::prepare(const Language& language) {
    if (language != Language::plain() && language.grammar != QLatin1String("custom"))
        worker_->prepare();
}

void SyntaxColoring::recolor(const QString& text, const Language& language, const Palette& palette, bool enabled) {
    const bool newPalette = palette != palette_;
    palette_ = palette;
    for (size_t kind = 0; kind < formats_.size(); ++kind)
        formats_[kind].setForeground(palette[kind]);

    std::optional<CustomLanguage> definition = SyntaxGrammar::definitionOf(language);
    if (language != language_ || definition != definition_) {
        // Whatever is still computing for the old language is of no use any more.
        ++generation_;
        language_ = language;
        definition_ = std::move(definition);
        known_ = false;
    }
    if (!enabled || language == Language::plain()) {
        worker_->cancel();
        apply({}, palette);
        known_ = enabled;
        shownLanguage_.reset();
        emit coloured();
        return;
    }
    if (known_) {
        apply(spans_, palette);
        emit coloured();
        return;
    }
    if (newPalette && coloured_)
        apply(spans_, palette);
    if (worker_->busy() && computing_ == generation_)
        return; // that job is for this very text; its spans take the palette in force then
    SpanWorker::Job job;
    job.generation = generation_;
    job.text = text;
    job.language = language;
    job.definition = definition_;
    if (text.size() > firstScreenFrom && shownLanguage_ != language)
        job.firstScreen = firstScreenEnd();
    computing_ = generation_;
    worker_->start(std::move(job));
}

std::optional<QList<SyntaxSpan>> SyntaxColoring::currentSpans(const Language& language) const {
    if (!known_ || language != language_ || SyntaxGrammar::definitionOf(language) != definition_)
        return std::nullopt;
    return spans_;
}

bool SyntaxColoring::busy() const { return worker_->busy(); }

void SyntaxColoring::received(quint64 generation, const QList<SyntaxSpan>& spans, bool whole) {
    if (generation != generation_ || known_)
        return;
    apply(spans, palette_);
    shownLanguage_ = language_;
    if (!whole)
        return;
    known_ = true;
    emit coloured();
}

void SyntaxColoring::noteEdit(int from, int removed, int added) {
    ++generation_;
    known_ = false;
    // Its spans could only be dropped now; the processor is better left to the typing.
    worker_->cancel();
    if (!view_)
        return;
    QTextDocument* document = view_->document();
    const QTextBlock first = document->findBlock(from);
    // The next paint moves the window along with what is shown, but reads the text's direction
    // only when it does: right-to-left text typed in gets the whole block coloured at once.
    BlockColours* colours = coloursOf(first);
    if (colours && colours->window && added > 0) {
        QTextCursor inserted(document);
        inserted.setPosition(from);
        inserted.setPosition(from + added, QTextCursor::KeepAnchor);
        if (LongLineFormats::hasRightToLeft(inserted.selectedText()))
            colours->window = TextRange{0, first.length() - 1};
    }
    if (spans_.isEmpty()) {
        // Without colours, only a long block the edit starts or ends in needs its formats now,
        // for its plain shaping to cover what was typed: Qt lays these two out right after this.
        for (const QTextBlock& block : {first, document->findBlock(from + added)})
            if (block.length() >= LongLineFormats::longFrom) {
                refresh(block);
                applyTo(block, true);
            }
        return;
    }
    spans_ = SyntaxSpan::shifted(spans_, {from, removed, added});
    if (lazy_)
        reach_ = reachOf(spans_);
    reformat(from, qsizetype(from) + added);
}

void SyntaxColoring::reformat(qsizetype from, qsizetype to) {
    QTextDocument* document = view_->document();
    const QTextBlock first = document->findBlock(int(from));
    QTextBlock last = document->findBlock(int(to));
    if (!first.isValid())
        return;
    if (!last.isValid())
        last = document->lastBlock();
    std::vector<qsizetype> starts;
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= last.blockNumber(); block = block.next())
        starts.push_back(block.position());
    std::vector<QList<QTextLayout::FormatRange>> byBlock =
        formatsByBlock(spans_, starts, last.position() + last.length() - 1, formats_);
    // Every block here gets formats, empty ones too: a block split off may carry old ones.
    store(first, byBlock, true, epoch_);
    // Qt lays out the blocks the edit starts and ends in right after this: given their formats
    // now, they are laid out once instead of again at the next paint (a long line twice per key).
    // The blocks between wait for their paint.
    applyTo(first);
    applyTo(last);
    view_->viewport()->update();
}

qsizetype SyntaxColoring::firstScreenEnd() const {
    // Before the view is shown its size is not final; a tall screen's worth serves.
    constexpr int marginLines = 200;
    constexpr qsizetype marginUnits = 100'000;
    const QTextDocument* document = view_->document();
    const QTextBlock top = document->findBlockByNumber(view_->cursorForPosition(QPoint(0, 0)).blockNumber());
    const int lines = std::max(view_->viewport()->height(), 1600) / std::max(1, view_->fontMetrics().lineSpacing());
    const QTextBlock bottom = document->findBlockByNumber(top.blockNumber() + lines + marginLines);
    const qsizetype end = bottom.isValid() ? bottom.position() : document->characterCount();
    return std::min(end, top.position() + marginUnits);
}

void SyntaxColoring::apply(const QList<SyntaxSpan>& spans, const Palette& palette) {
    spans_ = spans;
    palette_ = palette;
    for (size_t kind = 0; kind < formats_.size(); ++kind)
        formats_[kind].setForeground(palette[kind]);
    // Every block's formats are now out of date; the blocks take new ones as they are painted.
    ++epoch_;
    lazy_ = startsInOrder(spans_);
    reach_ = lazy_ ? reachOf(spans_) : std::vector<qsizetype>();
    if (!view_ || (spans.isEmpty() && !coloured_))
        return;
    // No spans at all are in order too: blocks with colours lose them as they are shown.
    if (!lazy_) {
        QTextDocument* document = view_->document();
        // Spans out of order (a script's own) are grouped by block in one pass here, which costs
        // a walk over every block: in order, each block finds its own when it is painted.
        std::vector<qsizetype> starts;
        starts.reserve(size_t(document->blockCount()));
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            starts.push_back(block.position());
        std::vector<QList<QTextLayout::FormatRange>> byBlock =
            formatsByBlock(spans, starts, document->characterCount(), formats_);
        store(document->begin(), byBlock, false, epoch_);
    }
    coloured_ = true;
    view_->viewport()->update();
}

void SyntaxColoring::refresh(QTextBlock block) {
    BlockColours* colours = coloursOf(block);
    if (!lazy_ || (colours && colours->epoch == epoch_))
        return;
    QList<QTextLayout::FormatRange> formats =
        formatsOver(spans_, reach_, block.position(), block.position() + block.length() - 1, formats_);
    if (!colours) {
        if (formats.isEmpty())
            return;
        colours = new BlockColours;
        block.setUserData(colours);
    }
    colours->formats = std::move(formats);
    colours->applied = false;
    colours->epoch = epoch_;
}

void SyntaxColoring::applyAll() {
    if (view_ && coloured_)
        applyBetween(0, view_->document()->blockCount() - 1);
}

void SyntaxColoring::applyBetween(int firstBlock, int lastBlock) {
    QTextDocument* document = view_->document();
    const QTextBlock first = document->findBlockByNumber(firstBlock);
    QTextBlock block = first;
    QTextBlock last = block;
    for (; block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        refresh(block);
        applyTo(block);
        last = block;
    }
    if (first.isValid())
        document->markContentsDirty(first.position(), last.position() + last.length() - first.position());
}

void SyntaxColoring::showLongLines() {
    const QRect screen = view_->viewport()->rect();
    QTextBlock block = view_->cursorForPosition(screen.topLeft()).block();
    const int last = view_->cursorForPosition(screen.bottomLeft()).blockNumber();
    for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
        if (block.length() < LongLineFormats::longFrom || !block.isVisible())
            continue;
        refresh(block);
        BlockColours* colours = coloursOf(block);
        if (!colours) {
            applyTo(block, true);
            view_->document()->markContentsDirty(block.position(), block.length());
            continue;
        }
        if (LongLineFormats::windowed(block.length(), colours->formats.size())) {
            const std::optional<TextRange> window = LongLineFormats::window(view_, block, colours->window);
            if (window != colours->window) {
                colours->window = window;
                colours->applied = false;
            }
        }
        if (!colours->applied) {
            applyTo(block);
            view_->document()->markContentsDirty(block.position(), block.length());
        }
    }
}

bool SyntaxColoring::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && view_ && watched == view_->viewport())
        showLongLines();
    if (event->type() == QEvent::Paint && view_ && coloured_ && watched == view_->viewport()) {
        // Before the view paints: the blocks in the exposed rectangle get their formats now, and
        // are laid out again by this same paint.
        const QRect exposed = static_cast<QPaintEvent*>(event)->rect();
        const int first = view_->cursorForPosition(exposed.topLeft()).blockNumber();
        const int last = view_->cursorForPosition(exposed.bottomLeft()).blockNumber();
        bool pending = false;
        QTextBlock block = view_->document()->findBlockByNumber(first);
        for (; block.isValid() && block.blockNumber() <= last + 1 && !pending; block = block.next()) {
            refresh(block);
            pending = coloursOf(block) && !coloursOf(block)->applied;
        }
        if (pending)
            applyBetween(first, last + 1);
    }
    return QObject::eventFilter(watched, event);
}
