#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QWidget;

// Fills a text view with a long text a slice at a time from the event loop, so the window shows
// its first screen at once and answers between slices. Until the whole text is in, the view is
// read-only and keeps no undo history; afterwards its undo stack is empty and it is unmodified.
// The slices reach the view's layout but not the document's listeners: to them the text arrives
// whole, as finished() says.
class ProgressiveLoad : public QObject {
    Q_OBJECT
public:
    // Texts longer than this (UTF-16 units) load progressively.
    static constexpr qsizetype threshold = 1'000'000;
    // The first slice, put in before the window shows: more than a tall screen of ordinary
    // lines. Showing the window lays out every block it holds, so no more than that.
    static constexpr qsizetype firstScreen = 16 * 1024;
    // Units put in at once; slices are as many chunks as fit in sliceMs.
    static constexpr qsizetype defaultChunk = 32 * 1024;
    static constexpr int sliceMs = 8;

    // Where a chunk that starts at `from` and holds about `size` units ends: after the last line
    // break in reach, else (a line longer than `size`) at `from + size`, moved so it never
    // separates a surrogate pair or a CR from its LF. Always past `from` while text remains.
    static qsizetype chunkEnd(QStringView text, qsizetype from, qsizetype size);
    // The same, except that a line longer than `size` goes in whole, through its break: a line
    // put in by pieces is laid out again with each piece, which for a line of megabytes made the
    // load quadratic (minutes for 2 MB of minified text).
    static qsizetype wholeLinesEnd(QStringView text, qsizetype from, qsizetype size);
    // The text a text view holds once it has taken in `text`, when that differs: the view breaks
    // lines at CR, CR LF, U+2029 and its frame marks, and gives each break back as LF.
    static std::optional<QString> asViewHolds(const QString& text);

    // Puts the first screen of `text` into `view` (replacing what it held) and the rest from the
    // event loop, `chunk` units at a time. Destroying the view stops the load.
    ProgressiveLoad(QPlainTextEdit* view, QString text, QObject* parent = nullptr,
                    qsizetype chunk = defaultChunk, qsizetype first = firstScreen);
    ~ProgressiveLoad() override;

    bool done() const { return done_; }
    // 0…100, by units put in.
    int percent() const;
    // Shows the progress in a bar at the end of `line`'s layout until done.
    void showProgressIn(QWidget* line);

signals:
    void progressed(int percent);
    // The whole text is in and the view editable; emitted once.
    void finished();

private:
    void slice();
    // Puts in units up to `end`, unheard by the document's listeners.
    void insertUpTo(qsizetype end);
    // Tells the view what the slices since the last step changed: its scroll range and the
    // text on screen.
    void showProgress();
    void complete();

    QPointer<QPlainTextEdit> view_;
    QString text_;
    qsizetype inserted_ = 0;
    qsizetype chunk_;
    bool done_ = false;
    bool wasReadOnly_ = false;
    int percent_ = 0;
    QTimer* timer_ = nullptr;
    QPointer<QProgressBar> bar_;
};
