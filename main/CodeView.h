#pragma once

#include "main/LongLineGlyphs.h"
#include "platform/TextRange.h"
#include "syntax/Language.h"

#include <QPlainTextEdit>
#include <functional>
#include <optional>

class Document;
class QCompleter;
class QStringListModel;
class QTimer;

// The editing surface of a document: a plain-text view that paints the row of the insertion
// point, indents new lines, turns Tab into spaces and offers word completion. The window sets
// `language`; everything else (undo, selection, scrolling, input methods) is QPlainTextEdit's.
class CodeView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeView(QWidget* parent = nullptr);

    // Decides the ":" indentation rule, the Tab rule, the keywords offered and whether
    // completion ignores case. The window assigns it whenever the document's language changes.
    Language language = Language::plain();

    // The text with LF line breaks and every other character as typed (toPlainText() would
    // turn no-break spaces into spaces). Offsets are the view's cursor positions.
    QString text() const;
    // Selects the range and scrolls it into view. While the view is loading, a range past what
    // is in (or any range once something waits) is selected when the load ends, in turn.
    void select(TextRange range);
    // The selection, or the one waiting for the load to select.
    TextRange selection() const;

    // A long file is filling the view. Until setLoading(false), what needs the whole text in the
    // view (an edit, a selection past what is in) waits in whenLoaded(); the event loop turns on.
    void setLoading(bool loading);
    bool loading() const { return loading_; }
    // Something waits for the load: a command that would read what it changes waits behind it.
    bool waiting() const { return !waiting_.isEmpty(); }
    // Runs `action` now, or when the load ends after whatever waits already.
    void whenLoaded(std::function<void()> action);
    // The document the view shows, kept in step with it by the window: Return, Tab and completion
    // read its text instead of copying the view's. None: they copy the view's.
    void setDocument(const Document* document) { document_ = document; }

    // Where the active-row band is painted, in viewport coordinates; empty when the preference
    // turns it off. Its colour and that preference are read from the theme model at each paint,
    // so a changed preference needs only viewport()->update().
    QRect activeRowRect() const;
    // A visible block on screen, with the top and height of its box in viewport coordinates.
    struct ShownBlock {
        QTextBlock block;
        qreal top = 0;
        qreal height = 0;
    };
    // The visible blocks on screen, top to bottom. Tops are accumulated, as QPlainTextEdit
    // paints: blockBoundingGeometry of each block would walk down from the first visible one.
    QList<ShownBlock> shownBlocks() const;
    // Which long lines keep their shaped glyphs.
    const LongLineGlyphs& longLines() const { return longLines_; }

    // The completion popup (its popup() lists the candidates offered, the first preselected).
    QCompleter* completer() const { return completer_; }
    // The pending automatic completion; inactive when none is pending.
    const QTimer* completionTimer() const { return completionTimer_; }

    // The rules behind Return, Tab and completion are EditingRules (text/), shared with kelpad-cli.

public slots:
    // Offers the completion list for the word fragment before the insertion point ("Complete
    // Word"); beeps when there is nothing to offer.
    void complete();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Dropped files are not text to insert: the drop passes on to the window, which opens them.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    // While a long file is still filling the view, a selection that reaches the end of what is in
    // reaches the end of the file (it grows as the rest comes in): Copy takes the rest from the
    // document.
    QMimeData* createMimeDataFromSelection() const override;

private:
    friend class LineRuler;

    // The document's text when there is one, else text().
    QString currentText() const;
    void insertNewline();
    void insertTab();
    void scheduleCompletion();
    void completeAutomatically();
    // Shows the list when the fragment before the caret is longer than `longerThan`.
    bool showCompletions(qsizetype longerThan);
    void insertCompletion(const QString& word);

    const Document* document_ = nullptr;
    bool loading_ = false;
    QList<std::function<void()>> waiting_;
    std::optional<TextRange> waitingSelection_;
    QTimer* completionTimer_ = nullptr;
    QCompleter* completer_ = nullptr;
    QStringListModel* completionModel_ = nullptr;
    TextRange completionRange_;
    LongLineGlyphs longLines_;
    // Where the last edit started, for its block's direction once Qt has laid it out.
    int editedFrom_ = 0;
};
