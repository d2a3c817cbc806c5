#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// allCases is rebuilt on every call (imported definitions re-read, whole list re-sorted), and
// menu validation resolves each language item through fromRawValue.
static void BM_allCases(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Language::allCases());
}
BENCHMARK(BM_allCases)->Unit(benchmark::kMillisecond);

static void BM_fromRawValueLast(benchmark::State& state) {
    const QString last = Language::allCases().last().name;
    for (auto _ : state)
        benchmark::DoNotOptimize(Language::fromRawValue(last));
}
BENCHMARK(BM_fromRawValueLast)->Unit(benchmark::kMillisecond);

// Detection of a 1 MB file of the ".m" extension: the only case that scans the whole text.
static void BM_detectLargeObjectiveC(benchmark::State& state) {
    QString text;
    while (text.size() < 1 << 20)
        text += QStringLiteral("- (void)viewDidLoad {\n    [super viewDidLoad];\n}\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(Language::detect(QStringLiteral("/p/View.m"), text));
}
BENCHMARK(BM_detectLargeObjectiveC)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    for (int i = 0; i < 20; ++i)
        CustomLanguage::install(QStringLiteral(R"({"name":"Custom %1","extensions":["c%1"],"keywords":["k"]})").arg(i).toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
