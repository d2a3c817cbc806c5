// The editor while colouring runs on its own thread, with real widgets under the offscreen
// platform. Figures:
// - typingStall: the longest gap between the beats of a 5 ms timer on the UI thread while 100
//   keys are typed at 30 ms intervals into a freshly opened 1.9 MB JavaScript, 1.9 MB C or
//   200 KB hostile Markdown file, and for one second after (the last colouring included); the
//   fourth figure is the same JavaScript as plain text, the editor's own cost without colouring,
//   and the fifth the Markdown as plain text: what Qt's layout of its one 198,000-unit line costs.
//   Target: gap <= 30 ms + the beat. The counter cpu_gap_ms is the most processor time the UI
//   thread used between two beats: the same stall without the time a busy machine kept the
//   thread waiting; cpu_per_key_ms is its processor time per key while the keys are typed
//   (paints included), which a busy machine hardly moves. The window is shown and settled
//   before the beats start. The last two rows type into the middle of ONE line of 198,000
//   units made of the JavaScript and of the C (their lines joined, the comments to the end of
//   a line left out): tens of thousands of colour ranges in one block; the counter spans is how many the colouring gave it.
// - coloursAfterLastKey: from the last keystroke on 1.9 MB of C to its whole colours, less the
//   0.12 s pause; the counter spans_ms is one spans call on the same text. Target: <= spans + 50 ms.
// - firstScreen: from showing a 1.9 MB JavaScript window to its first painted colours.
//   Target: <= 300 ms.
// The corpus is the span benchmarks' (bench/span-corpus.js); run with the load average beside.
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "text/TextFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <ctime>
#include <memory>

namespace {
const QString corpusDir = QDir::tempPath() + QStringLiteral("/kelpad-span-corpus");

// The first 1.9 MB of a corpus file, cut at a line end: under the colouring limit.
QByteArray corpus(const char* name) {
    QFile file(corpusDir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    bytes.truncate(bytes.lastIndexOf('\n', 1'900'000) + 1);
    return bytes;
}

QByteArray hostileMarkdown() { return QByteArray("[").repeated(66'000) + QByteArray("](").repeated(66'000); }

// The corpus's lines joined by spaces into one line of 198,000 units, as minified code comes:
// lines that are only a comment or a preprocessor directive are left out, and comments to the
// end of a line cut off, since either would make the rest of the one line a comment.
QByteArray oneLongLine(const char* name) {
    QByteArray line;
    for (const QByteArray& each : corpus(name).split('\n')) {
        QByteArray code = each.trimmed();
        if (const qsizetype comment = code.indexOf(" //"); comment >= 0)
            code.truncate(comment);
        if (code.isEmpty() || code.startsWith("//") || code.startsWith('#'))
            continue;
        line += code + ' ';
        if (line.size() >= 198'000)
            break;
    }
    line.truncate(198'000);
    return line;
}

QByteArray input(int kind) {
    switch (kind) {
    case 0: return corpus("javascript-2mb.js");
    case 1: return corpus("c-2mb.c");
    case 2: return hostileMarkdown();
    case 3: return corpus("javascript-2mb.js"); // as plain text: the editor without colouring
    case 4: return hostileMarkdown();           // as plain text: Qt's own cost of the one long line
    case 5: return oneLongLine("javascript-2mb.js");
    default: return oneLongLine("c-2mb.c");
    }
}
const char* const names[] = {"bench.js", "bench.c", "bench.md", "bench.txt", "bench-md.txt", "bench-line.js", "bench-line.c"};
constexpr int firstOneLine = 5;

std::unique_ptr<EditorWindow> openWindow(const QByteArray& bytes, const QString& name) {
    auto window = std::make_unique<EditorWindow>(QStringLiteral("/tmp/") + name, TextFile::decode(bytes).value(), bytes);
    window->page()->resize(1050, 700);
    return window;
}

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// `inLine`: the caret stays in the middle of its line, with text to both sides, instead of at its end.
void caretToMiddle(EditorWindow* window, bool inLine = false) {
    QTextCursor cursor = window->codeView()->textCursor();
    cursor.setPosition(window->codeView()->document()->characterCount() / 2);
    if (!inLine)
        cursor.movePosition(QTextCursor::EndOfBlock);
    window->codeView()->setTextCursor(cursor);
    window->codeView()->centerCursor();
}

void BM_TypingStall(benchmark::State& state) {
    const QByteArray bytes = input(int(state.range(0)));
    if (bytes.isEmpty()) {
        state.SkipWithError("no corpus");
        return;
    }
    for (auto _ : state) {
        auto window = openWindow(bytes, QString::fromLatin1(names[state.range(0)]));
        if (state.range(0) == 3 || state.range(0) == 4)
            window->setLanguage(Language::plain());
        window->page()->show();
        caretToMiddle(window.get(), state.range(0) >= firstOneLine);
        waitMs(500);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 worst = 0;
        qint64 lastCpu = threadCpuNs();
        qint64 worstCpu = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
            const qint64 cpu = threadCpuNs();
            worstCpu = std::max(worstCpu, cpu - lastCpu);
            lastCpu = cpu;
        });
        heartbeat.start(5);
        int typed = 0;
        QEventLoop loop;
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            QTest::keyClick(window->codeView(), Qt::Key_X);
            if (++typed == 100)
                loop.quit();
        });
        last = clock.nsecsElapsed();
        lastCpu = threadCpuNs();
        const qint64 typingCpu = lastCpu;
        typist.start(30);
        loop.exec();
        typist.stop();
        state.counters["cpu_per_key_ms"] = double(threadCpuNs() - typingCpu) / 1e6 / typed;
        waitMs(1000);
        heartbeat.stop();
        state.SetIterationTime(double(worst) / 1e9);
        state.counters["cpu_gap_ms"] = double(worstCpu) / 1e6;
        state.counters["colouring_pending_after"] = window->recolorPending() ? 1 : 0;
        if (state.range(0) >= firstOneLine)
            state.counters["spans"] = double(window->document().spans().value_or(QList<SyntaxSpan>{}).size());
    }
}
BENCHMARK(BM_TypingStall)->DenseRange(0, 6)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_ColoursAfterLastKey(benchmark::State& state) {
    const QByteArray bytes = input(1);
    auto window = openWindow(bytes, QStringLiteral("bench.c"));
    window->page()->show();
    while (window->recolorPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    caretToMiddle(window.get());
    for (auto _ : state) {
        QElapsedTimer timer;
        bool done = false;
        const QMetaObject::Connection connection = QObject::connect(window.get(), &EditorWindow::recolored, [&] {
            window->codeView()->viewport()->repaint();
            done = true;
        });
        timer.start();
        QTest::keyClick(window->codeView(), Qt::Key_X);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9 - EditorWindow::recolorDelayMs / 1000.0);
        QObject::disconnect(connection);
    }
    QElapsedTimer spans;
    spans.start();
    benchmark::DoNotOptimize(window->grammar().spans(window->text()));
    state.counters["spans_ms"] = double(spans.nsecsElapsed()) / 1e6;
}
BENCHMARK(BM_ColoursAfterLastKey)->UseManualTime()->Iterations(3)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_FirstScreen(benchmark::State& state) {
    const QByteArray bytes = input(0);
    for (auto _ : state) {
        auto window = openWindow(bytes, QStringLiteral("bench.js"));
        QElapsedTimer timer;
        timer.start();
        window->page()->show();
        const QTextBlock first = window->codeView()->document()->firstBlock();
        while (first.layout()->formats().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstScreen)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    QProcess corpusMaker;
    corpusMaker.start(QStringLiteral("node"), {QStringLiteral(KELPAD_BENCH_DIR "/span-corpus.js"), corpusDir});
    if (!corpusMaker.waitForFinished(-1) || corpusMaker.exitCode() != 0) {
        std::fprintf(stderr, "could not make the corpus: %s\n", corpusMaker.readAllStandardError().constData());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
