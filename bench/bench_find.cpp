#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "main/FindBar.h"
#include "main/FoldedPreviewPanel.h"
#include "platform/Preferences.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "syntax/SyntaxGrammar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTextDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>

// Find, Replace All and folding on real windows offscreen, at the sizes the editor promises:
// Find Next in 20 MB within 300 ms, Replace All of 100,000 matches in 20 MB within 2 s as one
// undo step with the memory given back once the undo history is cleared, folding 2 MB of C
// (spans included) within 500 ms.

namespace {
constexpr qsizetype kLarge = 20'000'000;

// About `size` units of source-like lines; every `every`-th line holds the word "target", at
// most `targets` times.
QString sourceText(qsizetype size, int every = 0, int targets = 0) {
    QString text;
    text.reserve(size + 100);
    for (int n = 0, placed = 0; text.size() < size; ++n) {
        if (every > 0 && n % every == 0 && placed < targets) {
            text += QStringLiteral("    result_%1 = target(alpha%2, beta);\n").arg(n).arg(n % 97);
            ++placed;
        } else {
            text +=
                QStringLiteral("    value_%1 = compute(alpha%2, beta%3);\n").arg(n).arg(n % 97).arg(n % 31);
        }
    }
    return text;
}

// A C file of about `size` units: functions with nested blocks, comments and strings.
QString cText(qsizetype size) {
    QString text;
    for (int n = 0; text.size() < size; ++n)
        text +=
            QStringLiteral(
                "/* function %1 */\nstatic int f%1(int x) {\n    if (x > %1) {\n        puts(\"{ %1 }\");\n"
                "        return x;\n    }\n    for (int i = 0; i < x; ++i) {\n        x += i;\n    }\n"
                "    return 0;\n}\n\n")
                .arg(n);
    return text;
}

std::unique_ptr<EditorWindow> openWindow(const QString& text) {
    auto window = std::make_unique<EditorWindow>(QStringLiteral("/tmp/kelpad-bench.c"), TextFile(text));
    window->page()->resize(1050, 700);
    window->page()->show();
    QCoreApplication::processEvents();
    return window;
}

void placeCaret(EditorWindow& window, qsizetype position) {
    QTextCursor cursor = window.codeView()->textCursor();
    cursor.setPosition(int(position));
    window.codeView()->setTextCursor(cursor);
}

double heapMegabytes() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1e3;
    return -1;
}
} // namespace

// A literal query whose only match is near the end, searched from the top: one whole-text scan.
static void BM_findNextNearEnd(benchmark::State& state) {
    QString text = sourceText(kLarge);
    text.insert(text.size() - 200, QStringLiteral("needle_42"));
    auto window = openWindow(text);
    window->findBar()->query()->setText(QStringLiteral("needle_42"));
    window->findBar()->caseBox()->setChecked(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        placeCaret(*window, 0);
        state.ResumeTiming();
        window->findNext();
        QCoreApplication::processEvents();
    }
    state.SetLabel(state.range(0) ? "match case" : "ignore case");
    state.counters["found_at"] = double(window->codeView()->textCursor().selectionStart());
}
BENCHMARK(BM_findNextNearEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100,000 literal matches replaced as one edit, then undone as one step.
static void BM_replaceAll(benchmark::State& state) {
    const QString text = sourceText(kLarge, 4, 100'000);
    auto window = openWindow(text);
    window->findBar()->query()->setText(QStringLiteral("target"));
    window->findBar()->replacement()->setText(QStringLiteral("renamed_target"));
    double before = 0, replaced = 0, cleared = 0, residentBefore = 0, residentCleared = 0;
    double firstBefore = 0, worstCleared = 0;
    bool oneStep = true;
    for (auto _ : state) {
        state.PauseTiming();
        window->codeView()->document()->clearUndoRedoStacks();
        before = heapMegabytes();
        residentBefore = residentMegabytes();
        state.ResumeTiming();
        window->replaceAll();
        QCoreApplication::processEvents();
        state.PauseTiming();
        replaced = heapMegabytes();
        window->codeView()->undo();
        oneStep = oneStep && window->codeView()->text() == text && !window->codeView()->document()->isUndoAvailable();
        // Qt frees removed text only when the history goes: turning undo off and on again drops it.
        window->codeView()->document()->setUndoRedoEnabled(false);
        window->codeView()->document()->setUndoRedoEnabled(true);
        QCoreApplication::processEvents();
        cleared = heapMegabytes();
        residentCleared = residentMegabytes();
        firstBefore = firstBefore > 0 ? firstBefore : before;
        worstCleared = std::max(worstCleared, cleared);
        state.ResumeTiming();
    }
    if (!oneStep)
        state.SkipWithError("Replace All was not undone by one step");
    state.counters["matches"] = double(text.count(QStringLiteral("target")));
    // The heap in use before the first Replace All, right after the last one, and at its highest
    // once any round's edit was undone and the history cleared.
    state.counters["heap_before_MB"] = firstBefore;
    state.counters["heap_replaced_MB"] = replaced;
    state.counters["heap_cleared_max_MB"] = worstCleared;
    state.counters["rss_before_MB"] = residentBefore;
    state.counters["rss_cleared_MB"] = residentCleared;
}
BENCHMARK(BM_replaceAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// Fold All Blocks on 2 MB of C: spans, regions, projection and showing the preview.
static void BM_foldAll(benchmark::State& state) {
    auto window = openWindow(cText(2'000'000 - 300));
    qsizetype regions = 0;
    for (auto _ : state) {
        window->fold(true);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!window->isFolded())
            state.SkipWithError("nothing folded");
        regions = window->foldedPreview()->regions().size();
        window->unfold();
        state.ResumeTiming();
    }
    state.counters["regions"] = double(regions);
    state.counters["units"] = double(window->codeView()->text().size());
}
BENCHMARK(BM_foldAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// The share of folding that is the syntax spans alone (the highlighting script over 2 MB of C).
static void BM_foldSpansOnly(benchmark::State& state) {
    const QString text = cText(2'000'000 - 300);
    const Language language = Language::detect(QStringLiteral("/tmp/kelpad-bench.c"), text);
    for (auto _ : state)
        benchmark::DoNotOptimize(SyntaxGrammar(language).spans(text));
}
BENCHMARK(BM_foldSpansOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    Dialogs::setShared(std::make_unique<ScriptedDialogs>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Dialogs::setShared(nullptr);
    return 0;
}
