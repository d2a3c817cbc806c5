#include "document/Document.h"
#include "main/CodeView.h"
#include "main/LineRuler.h"
#include "platform/Preferences.h"
#include "text/EditingRules.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {
// A source-like text of about `bytes` UTF-16 units: indented lines of varied identifiers.
QString sourceText(qsizetype bytes) {
    QString text;
    int n = 0;
    while (text.size() < bytes) {
        text += QStringLiteral("    value_%1 = compute(alpha%2, beta%3) {\n").arg(n).arg(n % 97).arg(n % 31);
        ++n;
    }
    return text;
}
} // namespace

// Each completion request scans the whole text with the word pattern; nothing is cached.
static void BM_completions(benchmark::State& state) {
    const QString text = sourceText(state.range(0)) + QStringLiteral("val");
    const Language language = Language::python();
    for (auto _ : state)
        benchmark::DoNotOptimize(EditingRules::completionsAt(text, text.size(), language.editing()));
    state.SetLabel(QStringLiteral("%1 KB").arg(state.range(0) / 1024).toStdString());
}
BENCHMARK(BM_completions)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Return builds a line index of the whole text on every key press.
static void BM_newlineInsertion(benchmark::State& state) {
    const QString text = sourceText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(EditingRules::newlineInsertion(text, text.size() / 2, Language::plain().editing()));
}
BENCHMARK(BM_newlineInsertion)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The whole key path in a real view holding a 1 MB text: Return in the middle, then undo.
static void BM_returnKeyInView(benchmark::State& state) {
    CodeView view;
    LineRuler ruler(&view);
    view.resize(800, 600);
    view.show();
    view.setPlainText(sourceText(1 << 20));
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(view.document()->characterCount() / 2);
    view.setTextCursor(cursor);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(&view, Qt::Key_Return);
        state.PauseTiming();
        view.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_returnKeyInView)->Unit(benchmark::kMillisecond);

// One gutter repaint of a 1 MB text scrolled to its middle.
static void BM_gutterPaint(benchmark::State& state) {
    CodeView view;
    LineRuler ruler(&view);
    view.resize(800, 600);
    view.show();
    const QString text = sourceText(1 << 20);
    view.setPlainText(text);
    Document document;
    document.setText(text);
    ruler.setDocument(&document);
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(view.document()->characterCount() / 2);
    view.setTextCursor(cursor);
    view.centerCursor();
    QCoreApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(ruler.grab());
}
BENCHMARK(BM_gutterPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
