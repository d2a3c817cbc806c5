// Process start to exit of `kelpad-cli highlight` on 2 MB C, Python and JavaScript files, beside
// the terminal highlighters bat, highlight and pygmentize when they are installed. They are not
// build dependencies; to compare on Debian: apt-get install bat highlight python3-pygments.
//
// Corpus: c-2mb.c, python-2mb.py and javascript-2mb.js from the folder $KELPAD_BENCH_CORPUS, or
// made afresh by the span benchmarks' generator (bench/span-corpus.js) in a temporary folder.
// Output goes to /dev/null, so terminal speed is not measured. Each run uses an empty preference
// store, so the default theme is in force whatever the user's settings are.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
struct Sample {
    const char* language;
    const char* file;
    const char* pygmentsLexer;
};

const Sample samples[] = {
    {"c", "c-2mb.c", "c"},
    {"python", "python-2mb.py", "python"},
    {"javascript", "javascript-2mb.js", "javascript"},
};

struct Exit {
    int status = -1; // -1 when it could not start or did not exit normally
    double cpuSeconds = 0;
};

// Runs argv with stdout and stderr on /dev/null.
Exit runQuietly(const QStringList& argv) {
    std::vector<QByteArray> bytes;
    for (const QString& arg : argv)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char*> args;
    for (QByteArray& b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// Wall time from spawn to exit; the child's CPU time (user + system) beside it, since on a
// shared machine the wall time also counts waiting for a core.
void timeProcess(benchmark::State& state, const QStringList& argv) {
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Exit exit = runQuietly(argv);
        const auto end = std::chrono::steady_clock::now();
        if (exit.status != 0) {
            state.SkipWithError(("exit status " + std::to_string(exit.status) + " from " + argv.first().toStdString()).c_str());
            return;
        }
        cpu += exit.cpuSeconds;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void add(const QString& name, const QStringList& argv, int iterations) {
    benchmark::RegisterBenchmark(name.toStdString().c_str(), [argv](benchmark::State& state) { timeProcess(state, argv); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QTemporaryDir generated;
    QString corpus = QString::fromLocal8Bit(qgetenv("KELPAD_BENCH_CORPUS"));
    if (corpus.isEmpty()) {
        const QString generator = QStringLiteral(KELPAD_BENCH_DIR "/span-corpus.js");
        if (!QFileInfo::exists(generator)) {
            std::fprintf(stderr, "bench_cli_highlight: skipped, no %s and no KELPAD_BENCH_CORPUS\n", qPrintable(generator));
            return 0;
        }
        QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            node = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
        corpus = generated.path();
        if (node.isEmpty() || QProcess::execute(node, {generator, corpus}) != 0) {
            std::fprintf(stderr, "bench_cli_highlight: could not make the corpus with %s\n", qPrintable(generator));
            return 1;
        }
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    const QString bat = QStandardPaths::findExecutable(QStringLiteral("batcat")).isEmpty()
                            ? QStandardPaths::findExecutable(QStringLiteral("bat"))
                            : QStandardPaths::findExecutable(QStringLiteral("batcat"));
    const QString highlight = QStandardPaths::findExecutable(QStringLiteral("highlight"));
    const QString pygmentize = QStandardPaths::findExecutable(QStringLiteral("pygmentize"));

    for (const Sample& sample : samples) {
        const QString file = QDir(corpus).filePath(QString::fromLatin1(sample.file));
        if (!QFileInfo::exists(file)) {
            std::fprintf(stderr, "bench_cli_highlight: missing %s\n", qPrintable(file));
            return 2;
        }
        const QString suffix = QLatin1Char('/') + QString::fromLatin1(sample.language);
        add(QStringLiteral("kelpad-cli") + suffix, {QStringLiteral(KELPAD_CLI), QStringLiteral("highlight"), file}, 3);
        if (!bat.isEmpty())
            add(QStringLiteral("bat") + suffix,
                {bat, QStringLiteral("--color=always"), QStringLiteral("--paging=never"), QStringLiteral("--style=plain"), file}, 1);
        if (!highlight.isEmpty())
            add(QStringLiteral("highlight") + suffix, {highlight, QStringLiteral("-O"), QStringLiteral("truecolor"), file}, 1);
        if (!pygmentize.isEmpty())
            add(QStringLiteral("pygmentize") + suffix,
                {pygmentize, QStringLiteral("-f"), QStringLiteral("terminal16m"), QStringLiteral("-l"),
                 QString::fromLatin1(sample.pygmentsLexer), file}, 1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
