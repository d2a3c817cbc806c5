// Cost of turning a 2 MB text and its spans into terminal colours, apart from tokenising: the
// part of `kelpad-cli highlight` that this program adds to the highlighter's own time.
#include "appearance/AnsiColoring.h"
#include "appearance/EditorTheme.h"
#include "tests/support/MemoryPreferences.h"

#include <benchmark/benchmark.h>

namespace {
// C-like lines with a span on every word, and a wide span under every tenth line that the
// words paint over, as nested script tokens do.
struct Sample {
    QString text;
    QList<SyntaxSpan> spans;
};

Sample sample(qsizetype size) {
    const QString line = QStringLiteral("    if (count > 0) { total += values[count - 1]; /* café */ }\n");
    Sample s;
    while (s.text.size() < size) {
        const qsizetype start = s.text.size();
        s.text += line;
        if ((start / line.size()) % 10 == 0)
            s.spans.append({{start, line.size()}, Token::string});
        for (qsizetype i = 0; i < line.size();) {
            if (!line[i].isLetterOrNumber()) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < line.size() && line[j].isLetterOrNumber())
                ++j;
            s.spans.append({{start + i, j - i}, Tokens::all[size_t(i % 9)]});
            i = j;
        }
    }
    return s;
}

void BM_render2MB(benchmark::State& state) {
    const Sample s = sample(2 * 1024 * 1024);
    AnsiColoring::Palette palette;
    for (Token token : Tokens::all)
        palette.tokens[size_t(token)] = EditorTheme::tokenColor(token, MemoryPreferences());
    palette.text = EditorTheme::rgb(0x202020);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnsiColoring::render(s.text, s.spans, palette));
    state.counters["spans"] = double(s.spans.size());
    state.SetBytesProcessed(state.iterations() * s.text.size());
}
BENCHMARK(BM_render2MB)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
