// The editor window with real widgets under the offscreen platform.
// Targets: one keystroke in the middle of a 2 MB C document (insertion, line index, status
// line, modified mark, rescheduling the colouring) median < 5 ms; the deferred re-colouring
// (spans plus applying them, including the paint that sets the visible blocks' formats)
// < 500 ms at 2 MB and < 60 ms at 100 KB; opening a 20 MB C file (decode, window, first paint,
// idle) < 3 s with peak memory < 20x the file size (run BM_Open20MB alone for the peak:
// --benchmark_filter=Open20MB; the figure is the process's high-water mark minus the one before).
#include "BenchInputs.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "main/SyntaxColoring.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "text/TextFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <memory>
#include <random>

namespace {
using BenchInputs::cSource;
using BenchInputs::highWaterKb;

struct Session {
    std::unique_ptr<EditorWindow> window;

    explicit Session(const QByteArray& bytes, const QString& name) {
        window = std::make_unique<EditorWindow>(QStringLiteral("/tmp/") + name, TextFile::decode(bytes).value(), bytes);
        window->page()->resize(1050, 700);
        window->page()->show();
        settle();
        untilLoaded(*window);
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A long text fills the view from the event loop; the figures are for the whole text.
    static void untilLoaded(const EditorWindow& window) {
        while (window.loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    void caretToMiddle() {
        QTextCursor cursor = window->codeView()->textCursor();
        cursor.setPosition(window->codeView()->document()->characterCount() / 2);
        cursor.movePosition(QTextCursor::EndOfBlock);
        window->codeView()->setTextCursor(cursor);
        window->codeView()->centerCursor();
        settle();
    }
};

Session& session(qsizetype size) {
    static std::map<qsizetype, std::unique_ptr<Session>> sessions;
    auto& entry = sessions[size];
    if (!entry)
        entry = std::make_unique<Session>(cSource(size), QStringLiteral("bench-%1.c").arg(size));
    return *entry;
}

void BM_Keystroke(benchmark::State& state) {
    Session& s = session(state.range(0));
    s.caretToMiddle();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(s.window->codeView(), Qt::Key_X);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        Session::settle(); // paints, as the event loop would between keystrokes
        state.ResumeTiming();
    }
    s.window->recolor();
}
// 2 MB documents stay just under the 2,000,000-unit colouring limit.
BENCHMARK(BM_Keystroke)->Arg(1'990'000)->UseManualTime()->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

// After an edit: the spans on the colouring thread, then applying them here, then the paint.
void BM_Recolor(benchmark::State& state) {
    Session& s = session(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClick(s.window->codeView(), Qt::Key_X);
        state.ResumeTiming();
        s.window->recolor();
        while (s.window->recolorPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        s.window->codeView()->viewport()->repaint();
    }
}
BENCHMARK(BM_Recolor)->Arg(100'000)->Arg(1'990'000)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The spans alone, so the cost of applying them is the difference from BM_Recolor.
void BM_Spans(benchmark::State& state) {
    Session& s = session(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.window->grammar().spans(s.window->text()));
}
BENCHMARK(BM_Spans)->Arg(100'000)->Arg(1'990'000)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Applying precomputed spans: grouping by block, then the paint that sets the visible blocks'.
void BM_ApplySpans(benchmark::State& state) {
    Session& s = session(state.range(0));
    const QList<SyntaxSpan> spans = s.window->grammar().spans(s.window->text());
    QPlainTextEdit view;
    view.resize(1050, 700);
    view.setPlainText(s.window->text());
    view.show();
    SyntaxColoring coloring(&view);
    SyntaxColoring::Palette palette;
    for (Token token : Tokens::all)
        palette[size_t(token)] = s.window->color(token);
    for (auto _ : state) {
        coloring.apply(spans, palette);
        view.viewport()->repaint();
    }
    state.counters["spans"] = double(spans.size());
}
BENCHMARK(BM_ApplySpans)->Arg(100'000)->Arg(1'990'000)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_Open20MB(benchmark::State& state) {
    const QString path = QStringLiteral("/tmp/kelpad-bench-20mb.c");
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(cSource(20'000'000)) < 0) {
            state.SkipWithError("cannot write the input");
            return;
        }
    }
    const long before = highWaterKb();
    qint64 size = 0;
    int lines = 0;
    for (auto _ : state) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        size = bytes.size();
        auto window = std::make_unique<EditorWindow>(path, TextFile::decode(bytes).value(), bytes);
        window->page()->show();
        Session::settle();
        Session::untilLoaded(*window);
        benchmark::DoNotOptimize(window->dirty());
        lines = window->codeView()->blockCount();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["peak_over_size"] = double(highWaterKb() - before) * 1024.0 / double(size);
    QFile::remove(path);
}
BENCHMARK(BM_Open20MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
