#pragma once

#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <array>
#include <optional>
#include <vector>

class QPlainTextEdit;
class SpanWorker;

// Syntax colours as display-only formats of the blocks' layouts (QTextLayout::setFormats): they
// never enter the text, the saved file or the undo history. The layouts of long blocks get what
// LongLineFormats makes of them, coloured or not. A block finds its spans and takes their formats
// when it is first painted, so colouring a long document costs the spans plus the visible blocks,
// with no walk over every block on the UI thread; applyAll() gives every block its formats at once.
//
// recolor() computes the spans on a worker thread. Every edit and every change of language
// starts a new generation; a result is shown only while its generation is the document's.
// Between an edit and the next result the colours on screen move with the text.
class SyntaxColoring : public QObject {
    Q_OBJECT
public:
    using Palette = std::array<QColor, 9>; // indexed by Token

    // `script` replaces the bundled highlighting script (tests).
    explicit SyntaxColoring(QPlainTextEdit* view, std::optional<QByteArray> script = std::nullopt);
    ~SyntaxColoring() override;

    // Gets the colouring thread ready for `language` while the window is still being built.
    void prepare(const Language& language);
    // Colours the view's text, which is `text`, in `language`: at once when the spans of this
    // text and language are known (or there are none to compute), else when the worker has
    // them. `enabled` false shows no colours at all (a text over the colour limit).
    void recolor(const QString& text, const Language& language, const Palette& palette, bool enabled);
    // The spans of the whole text as it stands, when the last colouring computed them in
    // `language` and nothing changed since.
    std::optional<QList<SyntaxSpan>> currentSpans(const Language& language) const;
    // A colouring has started and its spans are not in yet.
    bool busy() const;

    // Replaces every colour of the document: each span in its colour, a later span over an
    // earlier one where they overlap. Empty spans remove all colours.
    void apply(const QList<SyntaxSpan>& spans, const Palette& palette);
    // Sets the formats of every block still waiting for its first paint.
    void applyAll();

    // Texts longer than this show their first screen in colour before the rest.
    static constexpr qsizetype firstScreenFrom = 200'000;

signals:
    // The colours of the whole text are in.
    void coloured();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyBetween(int firstBlock, int lastBlock);
    // Gives `block` the formats of the spans on display when its own are from an older colouring.
    void refresh(QTextBlock block);
    // Gives the long blocks on screen their formats before they are painted: plain shaping,
    // and the colours of the stretch on screen for those with many (LongLineFormats).
    void showLongLines();
    void noteEdit(int from, int removed, int added);
    void received(quint64 generation, const QList<SyntaxSpan>& spans, bool whole);
    // Offset a little past the visible text: the first screen the first pass colours.
    qsizetype firstScreenEnd() const;
    // Gives the blocks from..to (document offsets) the formats of the spans over them.
    void reformat(qsizetype from, qsizetype to);

    QPointer<QPlainTextEdit> view_;
    SpanWorker* worker_ = nullptr;
    // Whether any block was ever given colours; spares documents that never had any a walk.
    bool coloured_ = false;
    // The spans on display, in document offsets; they move with each edit.
    QList<SyntaxSpan> spans_;
    // When spans_ are in order of their starts (every engine's are), the furthest end of each
    // span and those before it, which lets a block find its spans by a binary search.
    bool lazy_ = false;
    std::vector<qsizetype> reach_;
    // Counts the colourings applied; a block's formats are current when they carry its value.
    quint64 epoch_ = 0;
    Palette palette_;
    std::array<QTextCharFormat, 9> formats_;

    quint64 generation_ = 0;
    // The generation of the job last given to the worker.
    quint64 computing_ = 0;
    Language language_;
    std::optional<CustomLanguage> definition_;
    // spans_ are exactly the whole text's spans for generation_.
    bool known_ = false;
    // The language the spans on display were computed in, if any.
    std::optional<Language> shownLanguage_;
};
