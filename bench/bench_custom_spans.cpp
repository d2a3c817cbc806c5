#include "syntax/CustomSpans.h"

#include <benchmark/benchmark.h>

// Imported-language spans on the two inputs the expression searched as written is slow on, in
// one pass and, for the curve, as written at sizes it still finishes:
// - one line of \" repeated, a string that never closes (quadratic as written: 13 s at 40 KB);
// - 2,000 keywords of 100 characters sharing a 95-character beginning over 200 KB of words made
//   from that beginning (every keyword tried at every word as written: 6-10 s).
// Target for the one-pass form: under 1 s for each at full size, growing linearly.
namespace {
CustomLanguage definition(QStringList keywords) {
    CustomLanguage d;
    d.name = QStringLiteral("Bench");
    d.keywords = std::move(keywords);
    d.lineComment = QStringLiteral("//");
    d.blockCommentStart = QStringLiteral("/*");
    d.blockCommentEnd = QStringLiteral("*/");
    return d;
}

QString unclosedQuotes(qsizetype bytes) { return QStringLiteral("\\\"").repeated(bytes / 2); }

const QString prefix(95, u'k');

QStringList sharedPrefixKeywords() {
    QStringList keywords;
    for (int i = 0; i < 2000; ++i)
        keywords.append(prefix + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
    return keywords;
}

// Words of 100 characters that share the beginning: half are keywords, half only nearly.
QString sharedPrefixText(qsizetype bytes) {
    QString text;
    for (int i = 0; text.size() < bytes; ++i)
        text += prefix + QStringLiteral("%1").arg((i * 7919) % 4000, 5, 10, QLatin1Char('0')) +
                (i % 8 == 7 ? QStringLiteral("\n") : QStringLiteral(" "));
    return text;
}

void run(benchmark::State& state, const CustomLanguage& d, const QString& text, bool asWritten) {
    qsizetype spans = 0;
    for (auto _ : state)
        spans = (asWritten ? CustomSpans::asWritten(d, text) : CustomSpans::of(d, text)).size();
    state.counters["spans"] = double(spans);
    state.counters["KB"] = double(text.size()) / 1000;
}

void BM_unclosedQuotes(benchmark::State& state) {
    run(state, definition({QStringLiteral("if")}), unclosedQuotes(state.range(0)), false);
}
void BM_unclosedQuotesAsWritten(benchmark::State& state) {
    run(state, definition({QStringLiteral("if")}), unclosedQuotes(state.range(0)), true);
}
void BM_sharedPrefixKeywords(benchmark::State& state) {
    run(state, definition(sharedPrefixKeywords()), sharedPrefixText(state.range(0)), false);
}
void BM_sharedPrefixKeywordsAsWritten(benchmark::State& state) {
    run(state, definition(sharedPrefixKeywords()), sharedPrefixText(state.range(0)), true);
}
} // namespace

BENCHMARK(BM_unclosedQuotes)->Arg(40000)->Arg(160000)->Arg(640000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unclosedQuotesAsWritten)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sharedPrefixKeywords)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sharedPrefixKeywordsAsWritten)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
