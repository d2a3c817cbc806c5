#include "syntax/PrismEngine.h"
#include "syntax/SyntaxGrammar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

// Span computation for catalogue languages on 2 MB of real C, Python and JavaScript, beside
// stock Prism on node tokenizing the same text in the same run. Targets for one 2 MB call: C
// under 400 ms, Python under 300 ms, JavaScript under 1.5 s, each faster than stock Prism;
// engine start and the first cpp request under 30 ms of processor time together.
namespace {
const QString corpusDir = QDir::tempPath() + QStringLiteral("/kelpad-span-corpus");
const QString prismDir = QStringLiteral("/usr/share/nodejs/prismjs");

struct Sample {
    const char* grammar;
    const char* ext;
};
constexpr Sample samples[] = {{"c", "c"}, {"python", "py"}, {"javascript", "js"}};

QString corpusFile(const Sample& sample, const char* size) {
    return corpusDir + QStringLiteral("/%1-%2.%3").arg(QLatin1String(sample.grammar), QLatin1String(size), QLatin1String(sample.ext));
}

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QByteArray bundle() {
    QFile file(QStringLiteral(":/Prism.bundle.js"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Language catalogueLanguage(const char* grammar) {
    return Language{QString::fromLatin1(grammar), QString::fromLatin1(grammar), QString::fromLatin1(grammar), {}, {}, {}};
}

// One whole-text call after a warm-up on the 100 KB cut, as in the editor after its first file.
void BM_spans2MB(benchmark::State& state, Sample sample) {
    const QString text = readText(corpusFile(sample, "2mb"));
    const SyntaxGrammar grammar(catalogueLanguage(sample.grammar));
    benchmark::DoNotOptimize(grammar.spans(readText(corpusFile(sample, "100kb"))));
    qsizetype spans = 0;
    for (auto _ : state)
        spans = grammar.spans(text).size();
    state.counters["spans"] = double(spans);
    state.counters["MB"] = double(text.size()) / (1 << 20);
}

// Stock Prism 1.29 in node on the same file, timed inside node after the same warm-up.
void BM_stockPrismNode2MB(benchmark::State& state, Sample sample) {
    for (auto _ : state) {
        QProcess node;
        node.start(QStringLiteral("node"), {QStringLiteral(KELPAD_BENCH_DIR "/stock-prism.js"), prismDir,
                                            QString::fromLatin1(sample.grammar), corpusFile(sample, "100kb"), corpusFile(sample, "2mb")});
        node.waitForFinished(-1);
        const QJsonObject result = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
        if (!result.contains(QStringLiteral("ms"))) {
            state.SkipWithError("node did not answer");
            return;
        }
        state.SetIterationTime(result.value(QStringLiteral("ms")).toDouble() / 1000.0);
    }
}

void BM_spans100KB(benchmark::State& state, Sample sample) {
    const QString text = readText(corpusFile(sample, "100kb"));
    const SyntaxGrammar grammar(catalogueLanguage(sample.grammar));
    benchmark::DoNotOptimize(grammar.spans(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(grammar.spans(text));
}

// Context, prism-core and wrapper: what the first catalogue document pays before its grammar.
void BM_engineStart(benchmark::State& state) {
    const QByteArray script = bundle();
    for (auto _ : state) {
        PrismEngine engine(script);
        benchmark::DoNotOptimize(engine.ready());
    }
}

// The first cpp request of a fresh engine: loads clike, c, cpp and opencl, then tokenizes a line.
// Times are the process's processor time (JavaScriptCore's compiler threads included): "start"
// for the engine, "firstCpp" for the request, wall time as the benchmark's own.
void BM_firstCppRequest(benchmark::State& state) {
    const QByteArray script = bundle();
    const Language cpp = catalogueLanguage("cpp");
    double start = 0, first = 0;
    for (auto _ : state) {
        const double before = processCpuMs();
        PrismEngine engine(script);
        const double made = processCpuMs();
        const auto wall = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine.spans(cpp, QStringLiteral("int main() { return 0; }\n")));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
        start += made - before;
        first += processCpuMs() - made;
    }
    state.counters["startCpuMs"] = start / double(state.iterations());
    state.counters["firstCppCpuMs"] = first / double(state.iterations());
    state.counters["togetherCpuMs"] = (start + first) / double(state.iterations());
}

// Prism's template-literal pattern against its unrolled rewrite, over the JavaScript corpus in
// JavaScriptCore: the evidence for the rewrite.
void BM_templatePattern(benchmark::State& state, bool unrolled) {
    // Evaluated before the bundle's sections line, which ends what the engine evaluates.
    QByteArray script = bundle();
    const qsizetype sections = script.indexOf("\n//# PrismSections\n");
    script.insert(sections < 0 ? script.size() : sections + 1, "function aeTokens(id, grammar, text) {\n"
                                                               "  var pair = PrismPatternFixes.rewrites[0];\n"
                                                               "  var re = new RegExp(pair[grammar === 'unrolled' ? 1 : 0], 'g');\n"
                                                               "  var found = 0;\n"
                                                               "  while (re.exec(text)) found++;\n"
                                                               "  return [[0, found, 'string']];\n"
                                                               "}\n");
    PrismEngine engine(script);
    const QString text = readText(corpusFile(samples[2], "2mb"));
    const Language language = catalogueLanguage(unrolled ? "unrolled" : "original");
    qsizetype matches = 0;
    for (auto _ : state) {
        const QList<SyntaxSpan> result = engine.spans(language, text);
        matches = result.isEmpty() ? -1 : result.first().range.length;
    }
    state.counters["matches"] = double(matches);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QProcess corpus;
    corpus.start(QStringLiteral("node"), {QStringLiteral(KELPAD_BENCH_DIR "/span-corpus.js"), corpusDir});
    if (!corpus.waitForFinished(-1) || corpus.exitCode() != 0) {
        std::fprintf(stderr, "bench_spans: could not make the corpus: %s\n", corpus.readAllStandardError().constData());
        return 1;
    }
    for (const Sample& sample : samples) {
        const std::string name = sample.grammar;
        benchmark::RegisterBenchmark(("spans2MB/" + name).c_str(), BM_spans2MB, sample)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("stockPrismNode2MB/" + name).c_str(), BM_stockPrismNode2MB, sample)
            ->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
        benchmark::RegisterBenchmark(("spans100KB/" + name).c_str(), BM_spans100KB, sample)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("engineStart", BM_engineStart)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("firstCppRequest", BM_firstCppRequest)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::RegisterBenchmark("templatePattern/original", BM_templatePattern, false)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("templatePattern/unrolled", BM_templatePattern, true)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
