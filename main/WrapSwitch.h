#pragma once

#include <QObject>
#include <functional>

class QPlainTextEdit;
class QTimer;

// Turns wrapping on in a view of many lines without freezing it. Setting the wrap width makes
// QPlainTextEdit give every block a layout object of its own, all at once: 1 s and 230 MB for
// the 725,861 lines of 20 MB of C. Made ahead here, a slice at a time from the event loop, they
// leave the switch itself only clearing them (about 0.13 s there). Fewer lines switch at once.
class WrapSwitch : public QObject {
    Q_OBJECT
public:
    static constexpr int manyLinesFrom = 100'000;
    static constexpr int sliceMs = 8;

    // Runs `wrap` (which turns wrapping on in `view`) once every block of `view` has its layout:
    // at once for fewer than `from` lines, else from the event loop. A later request for the same
    // view replaces one still waiting, as does cancel().
    static void whenReady(QPlainTextEdit* view, std::function<void()> wrap, int from = manyLinesFrom);
    // Drops a request still waiting (wrapping was turned off again meanwhile).
    static void cancel(QPlainTextEdit* view);
    static bool waiting(const QPlainTextEdit* view);

private:
    WrapSwitch(QPlainTextEdit* view, std::function<void()> wrap);
    void slice();

    std::function<void()> wrap_;
    int next_ = 0; // the number of the first block not yet given its layout
    QTimer* timer_ = nullptr;
};
