#include "BenchInputs.h"
#include "syntax/PrismEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <thread>

// Whole-text calls through PrismEngine, one after another, as the editor and kelpad-cli make
// them (bench/whole-calls.js makes the same calls from a script in a JavaScriptCore shell):
//   bench_engine_calls GRAMMAR FILE [CALLS] [--each] [--pause MS]
// A warm-up on the file's first 20 KB, then CALLS (default 9) whole calls, each after MS of
// sleep (typing pauses: the allocator gives back freed memory after a while); prints the calling
// thread's and the process's processor time per call, fastest and median, in ms, with --each
// every call's and its page faults, then every thread's processor time over the calls by name.
namespace {
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Processor time of every thread of this process by name, in ms (the kernel's schedstat).
QMap<QString, double> threadTimes() {
    QMap<QString, double> times;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile stat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (!name.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        times[QString::fromUtf8(name.readAll().trimmed())] += stat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return times;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

double fastest(const QList<double>& values) {
    return values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end());
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool each = args.removeAll(QStringLiteral("--each")) > 0;
    std::chrono::milliseconds pause{0};
    if (const qsizetype at = args.indexOf(QStringLiteral("--pause")); at >= 0 && at + 1 < args.size()) {
        pause = std::chrono::milliseconds(args[at + 1].toInt());
        args.remove(at, 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_engine_calls GRAMMAR FILE [CALLS] [--each] [--pause MS]\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_engine_calls: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const int calls = args.size() > 2 ? std::max(1, args[2].toInt()) : 9;
    const Language language{args[0], args[0], args[0], {}, {}, {}};

    PrismEngine engine(PrismEngine::bundledScript());
    engine.spans(language, text.first(text.lastIndexOf(QLatin1Char('\n'), 20000) + 1));
    const QMap<QString, double> threadsBefore = threadTimes();
    QList<double> thread, process;
    qsizetype spans = 0;
    for (int i = 0; i < calls; ++i) {
        std::this_thread::sleep_for(pause);
        const double threadStart = BenchInputs::clockMs(CLOCK_THREAD_CPUTIME_ID);
        const double processStart = BenchInputs::clockMs(CLOCK_PROCESS_CPUTIME_ID);
        const long faults = minorFaults();
        spans = engine.spans(language, text).size();
        thread.append(BenchInputs::clockMs(CLOCK_THREAD_CPUTIME_ID) - threadStart);
        process.append(BenchInputs::clockMs(CLOCK_PROCESS_CPUTIME_ID) - processStart);
        if (each)
            std::printf("%d %.3f %.3f %ld\n", i + 1, thread.last(), process.last(), minorFaults() - faults), std::fflush(stdout);
    }
    const QMap<QString, double> threadsAfter = threadTimes();
    for (auto it = threadsAfter.begin(); it != threadsAfter.end(); ++it)
        if (const double spent = it.value() - threadsBefore.value(it.key()); spent >= 0.05)
            std::printf("  %s: %.2f ms over the calls\n", qPrintable(it.key()), spent);
    std::printf("%s %lld spans; thread fastest %.3f median %.3f; process fastest %.3f median %.3f\n", qPrintable(args[0]),
                static_cast<long long>(spans), fastest(thread), median(thread), fastest(process), median(process));
    return 0;
}
