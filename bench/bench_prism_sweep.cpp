/*
 * Times SyntaxGrammar::spans in this process against a long-lived helper process, and prints a
 * Markdown table row for each grammar measured. main makes or reuses the corpus, starts the
 * helpers, then warms up each grammar on both sides before its timed rounds. NodeSide sends a JSON
 * request line and blocks until the answer line comes, so the sides take turns rather than compete
 * for the processor. In the first round the stock side also leaves its tokens in a file, which
 * sameTokens walks in step with the spans. Medians per file are added up per grammar, and a
 * finished sweep's exit code reflects the tokens, not the speed.
 */
#include "syntax/SyntaxGrammar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>

// Every catalogue grammar on its own corpus (bench/sweep-corpus.js: real files of this machine
// where it has them, generated text otherwise), Kelpad's span computation beside stock Prism on
// node tokenizing the same files, interleaved file by file so the machine's noise hits both, and
// Kelpad's tokens checked against stock Prism's. Times are CPU time of the whole process (the
// engines' helper threads included) for one whole-text call after a warm-up on the grammar.
//   bench_prism_sweep [--grammars a,b] [--rounds N] [--v8] [--v8-side PROGRAM [--v8-flags F]] [--fresh] [--json FILE]
// --v8 adds Kelpad's own script run by node, which separates the script from the engine;
// --v8-side runs it in PROGRAM instead (v8-sweep-side: V8 embedded through libnode).
namespace {
// The path is fixed, so a later run finds the corpus an earlier one made, and sweeps side by side
// share it.
const QString corpusDir = QDir::tempPath() + QStringLiteral("/kelpad-sweep-corpus");
const QString prismDir = QStringLiteral("/usr/share/nodejs/prismjs");

// The clock adds up all threads of this process but not its children, so a helper's work stays out
// of Kelpad's figure. Only the difference between two readings is used.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The first three fields are the averages over 1, 5 and 15 minutes: "0.52 0.41 0.37 1/812 4242"
// gives "0.52 0.41 0.37".
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2) : QStringLiteral("?");
}

// Milliseconds for one request, as the helper measured them itself, so the pipe and the JSON
// around the call are not in Kelpad's view of it.
struct Timing {
    double cpu = 0;
    double wall = 0;
};

// Takes its list by value because it sorts it. An even count yields the upper of the two middle
// values (3, 5, 8, 9 gives 8), and an empty list yields 0, which is what the V8 column's data
// holds when that side is off.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// A node process answering tokenize requests (bench/sweep-node.js).
class NodeSide {
public:
    // The extra arguments go last, after the paths every node helper gets; --bundle among them is
    // what sets the V8 helper apart from the stock one.
    explicit NodeSide(const QStringList& extra) {
        process_.start(QStringLiteral("node"), QStringList{QStringLiteral(KELPAD_BENCH_DIR "/sweep-node.js"), QStringLiteral("--prism"), prismDir,
                                                           QStringLiteral("--kinds"), QStringLiteral(KELPAD_SOURCE_DIR "/resources/prism/kinds.js")} +
                                                   extra);
        process_.waitForStarted();
    }
    // Another program answering the same requests.
    NodeSide(const QString& program, const QStringList& arguments) {
        process_.start(program, arguments);
        process_.waitForStarted();
    }
    ~NodeSide() {
        // Closing the pipe gives the helper end of input, its cue to leave; one still running
        // after 5 seconds is killed.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }

    // Returns nothing when the helper ends or answers without a "cpu" value. A cut of 0 means the
    // whole file, and an empty tokens path means no tokens are asked for; both are then left out
    // of the request.
    std::optional<Timing> run(const QString& grammar, const QString& file, int cut, const QString& tokens) {
        QJsonObject request{{QStringLiteral("grammar"), grammar}, {QStringLiteral("file"), file}};
        if (cut)
            request.insert(QStringLiteral("cut"), cut);
        if (!tokens.isEmpty())
            request.insert(QStringLiteral("tokens"), tokens);
        // Compact JSON holds no raw line break, so the newline added here marks the end of the
        // request.
        process_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        // An answer can arrive in pieces, hence the loop until a whole line is in. No event loop
        // runs in this program: the wait itself moves the data both ways. It has no time limit,
        // since a large file may take long, and fails once the process is gone.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(-1))
                return std::nullopt;
        const QJsonObject answer = QJsonDocument::fromJson(process_.readLine()).object();
        // A line that is not valid JSON parses to an empty object, so it ends up here too.
        if (!answer.contains(QStringLiteral("cpu")))
            return std::nullopt;
        return Timing{answer.value(QStringLiteral("cpu")).toDouble(), answer.value(QStringLiteral("wall")).toDouble()};
    }

private:
    QProcess process_;
};

QString readText(const QString& path, int cut = 0) {
    QFile file(path);
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    // Cuts after a line break so that no line is split: with a cut of 20000 and the last break
    // before it at 19980, 19981 units stay. A text with no break up to the cut becomes empty.
    if (cut && text.size() > cut)
        text.truncate(text.lastIndexOf(QLatin1Char('\n'), cut) + 1);
    return text;
}

// Stock Prism's triples, as written by the node side, against Kelpad's spans. Empty tokens (a
// pattern that can match nothing makes some) never become spans, so they are left out here too.
bool sameTokens(const QList<SyntaxSpan>& spans, const QString& tokensPath) {
    QFile file(tokensPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const auto* values = reinterpret_cast<const qint32*>(bytes.constData());
    // Each triple is start, length and token number, 12 bytes in this machine's byte order;
    // leftover bytes short of a triple are ignored.
    const qsizetype count = bytes.size() / qsizetype(3 * sizeof(qint32));
    qsizetype next = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (values[3 * i + 1] < 1)
            continue;
        if (next >= spans.size())
            return false;
        // next moves only for triples that are not empty, so the two lists may run at different
        // indexes. Token numbers are compared as plain integers, so the helper's numbering has to
        // agree with the values of the span's token type.
        const SyntaxSpan& span = spans[next++];
        if (span.range.location != values[3 * i] || span.range.length != values[3 * i + 1] || int(span.token) != values[3 * i + 2])
            return false;
    }
    // Catches spans left over after the last triple, which the loop alone would miss.
    return next == spans.size();
}

// One file's medians over the rounds, in milliseconds. v8 stays 0 when that side is not running.
struct FileResult {
    QString source;
    qint64 bytes = 0;
    double kelpad = 0;
    double stock = 0;
    double v8 = 0;
    double kelpadWall = 0;
    double stockWall = 0;
    bool same = false;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Gives the argument after the name, whatever it is, or an empty string when the name is
    // absent or comes last.
    auto option = [&](const char* name) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    // Without the option the list is empty, which the loop below takes as every grammar in the
    // manifest.
    const QStringList only = option("--grammars").split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A missing or unreadable number converts to 0 and is raised to 1, so each file gets at least
    // one round and its token check.
    const int rounds = std::max(1, option("--rounds").toInt());
    const QString v8Side = option("--v8-side");
    const bool withV8 = args.contains(QLatin1String("--v8")) || !v8Side.isEmpty();
    const QString jsonPath = option("--json");

    const QString manifestPath = corpusDir + QStringLiteral("/manifest.json");
    if (args.contains(QLatin1String("--fresh")) || !QFileInfo::exists(manifestPath)) {
        QProcess corpus;
        corpus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        corpus.start(QStringLiteral("node"), {QStringLiteral(KELPAD_BENCH_DIR "/sweep-corpus.js"), QStringLiteral("--catalogue"),
                                              QStringLiteral(KELPAD_SOURCE_DIR "/resources/Languages.json"), QStringLiteral("--snippets"),
                                              QStringLiteral(KELPAD_SOURCE_DIR "/tests/prism/snippets"), QStringLiteral("--prism"), prismDir, corpusDir});
        // Waits without a limit, as making the corpus can be slow. A node that cannot be started
        // fails the wait, so it ends here as well.
        if (!corpus.waitForFinished(-1) || corpus.exitCode() != 0) {
            std::fprintf(stderr, "bench_prism_sweep: could not make the corpus\n");
            return 1;
        }
    }
    QFile manifestFile(manifestPath);
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_prism_sweep: no %s\n", qPrintable(manifestPath));
        return 1;
    }
    const QJsonArray manifest = QJsonDocument::fromJson(manifestFile.readAll()).array();

    NodeSide stock({});
    // Built in place with emplace, because a NodeSide holds a QProcess and can be neither copied
    // nor moved.
    std::optional<NodeSide> v8;
    const QString bundle = QStringLiteral(KELPAD_BUILD_DIR "/Resources/Prism.bundle.js");
    if (!v8Side.isEmpty())
        v8.emplace(v8Side, QStringList{QStringLiteral("--bundle"), bundle, QStringLiteral("--flags"), option("--v8-flags")});
    else if (withV8)
        v8.emplace(QStringList{QStringLiteral("--bundle"), bundle});
    // One file per process: sweeps run side by side would otherwise read each other's tokens.
    const QString tokensPath = QDir::tempPath() + QStringLiteral("/kelpad-sweep-tokens-%1.bin").arg(QCoreApplication::applicationPid());

    QTextStream out(stdout);
    out << "load average at start: " << loadAverage() << "\n\n";
    // The optional column sits between "worst file" and "tokens" in the heading, the rule below it
    // and each row; all three have to change together. "worst file" shows the highest ratio, not a
    // name.
    out << "| grammar | corpus | files | Kelpad ms | stock node ms | ratio | worst file | " << (withV8 ? QStringLiteral("Kelpad script in %1 ms | ").arg(v8Side.isEmpty() ? QStringLiteral("node") : QFileInfo(v8Side).fileName()) : QString())
        << "tokens |\n|---|---|---|---|---|---|---|" << (withV8 ? "---|" : "") << "---|\n";
    out.flush();

    QJsonArray report;
    QStringList slowGrammars, slowFiles, differing;
    for (const QJsonValue& entryValue : manifest) {
        const QJsonObject entry = entryValue.toObject();
        const QString grammarName = entry.value(QStringLiteral("grammar")).toString();
        if (!only.isEmpty() && !only.contains(grammarName))
            continue;
        const Language language{entry.value(QStringLiteral("id")).toString(), grammarName, grammarName, {}, {}, {}};
        const SyntaxGrammar grammar(language);
        const QJsonArray files = entry.value(QStringLiteral("files")).toArray();
        if (files.isEmpty())
            continue;

        // Warm-up: loads the grammar on each side and lets the engines compile what they will.
        const QString first = files.first().toObject().value(QStringLiteral("path")).toString();
        constexpr int warmupCut = 20000;
        // The spans and answers are dropped. A stock helper that has died is noticed at the first
        // timed request.
        grammar.spans(readText(first, warmupCut));
        stock.run(grammarName, first, warmupCut, {});
        if (v8)
            v8->run(grammarName, first, warmupCut, {});

        QList<FileResult> results;
        for (const QJsonValue& fileValue : files) {
            const QJsonObject fileEntry = fileValue.toObject();
            const QString path = fileEntry.value(QStringLiteral("path")).toString();
            const QString text = readText(path);
            FileResult result;
            result.source = fileEntry.value(QStringLiteral("source")).toString();
            result.bytes = QFileInfo(path).size();
            QList<double> kelpad, kelpadWall, stockCpu, stockWall, v8Cpu;
            for (int round = 0; round < rounds; ++round) {
                QElapsedTimer wall;
                wall.start();
                // Read after the text is loaded and right before the call, so reading and decoding
                // the file are not timed.
                const double cpu = processCpuMs();
                const QList<SyntaxSpan> spans = grammar.spans(text);
                kelpad.append(processCpuMs() - cpu);
                kelpadWall.append(double(wall.nsecsElapsed()) / 1e6);
                // Tokens are asked for in the first round only. The comparison below reads the
                // file as soon as the answer is in, so the helper must finish writing it before it
                // answers.
                const std::optional<Timing> theirs = stock.run(grammarName, path, 0, round == 0 ? tokensPath : QString());
                if (!theirs) {
                    std::fprintf(stderr, "bench_prism_sweep: node gave no answer for %s\n", qPrintable(path));
                    return 1;
                }
                stockCpu.append(theirs->cpu);
                stockWall.append(theirs->wall);
                if (round == 0)
                    result.same = sameTokens(spans, tokensPath);
                // A missing answer here only adds no sample, while one from the stock side ends
                // the sweep.
                if (v8)
                    if (const std::optional<Timing> script = v8->run(grammarName, path, 0, {}))
                        v8Cpu.append(script->cpu);
            }
            result.kelpad = median(kelpad);
            result.kelpadWall = median(kelpadWall);
            result.stock = median(stockCpu);
            result.stockWall = median(stockWall);
            result.v8 = median(v8Cpu);
            results.append(result);
        }

        double kelpad = 0, stockTotal = 0, v8Total = 0, worst = 0;
        qint64 bytes = 0;
        bool same = true;
        QJsonArray fileReport;
        for (const FileResult& r : results) {
            kelpad += r.kelpad;
            stockTotal += r.stock;
            v8Total += r.v8;
            bytes += r.bytes;
            same = same && r.same;
            // The floor of 0.01 ms keeps a stock time of 0 from dividing by zero.
            const double ratio = r.kelpad / std::max(r.stock, 0.01);
            worst = std::max(worst, ratio);
            // Small files are left out of the list, as their short times make the ratio jumpy, but
            // they still count towards the worst ratio.
            if (ratio > 1.2 && r.bytes >= 100 * 1024)
                slowFiles.append(QStringLiteral("%1/%2 %3").arg(grammarName, r.source).arg(ratio, 0, 'f', 2));
            // kelpadScriptInNodeCpuMs carries the --v8-side program's time when one is given, and
            // 0 without a V8 side.
            fileReport.append(QJsonObject{{QStringLiteral("source"), r.source}, {QStringLiteral("bytes"), r.bytes},
                                          {QStringLiteral("kelpadCpuMs"), r.kelpad}, {QStringLiteral("stockCpuMs"), r.stock},
                                          {QStringLiteral("kelpadWallMs"), r.kelpadWall}, {QStringLiteral("stockWallMs"), r.stockWall},
                                          {QStringLiteral("kelpadScriptInNodeCpuMs"), r.v8}, {QStringLiteral("sameTokens"), r.same}});
        }
        // A ratio of sums, so long files weigh more than short ones. Files of 300 against 200 ms
        // and 100 against 300 ms give 400 / 500 = 0.80, though the worst file stands at 1.50.
        const double ratio = kelpad / std::max(stockTotal, 0.01);
        if (ratio > 1.0 && bytes >= 100 * 1024)
            slowGrammars.append(QStringLiteral("%1 %2").arg(grammarName).arg(ratio, 0, 'f', 2));
        if (!same)
            differing.append(grammarName);
        QStringList sources;
        for (const FileResult& r : results)
            sources.append(r.source);
        // Adding 512 rounds to the nearest KB: 1535 bytes show as 1 KB, 1536 as 2 KB.
        out << "| " << grammarName << " | " << (bytes + 512) / 1024 << " KB | " << sources.join(QStringLiteral(", ")) << " | "
            << QString::number(kelpad, 'f', 0) << " | " << QString::number(stockTotal, 'f', 0) << " | " << QString::number(ratio, 'f', 2)
            << " | " << QString::number(worst, 'f', 2) << " | ";
        if (withV8)
            out << QString::number(v8Total, 'f', 0) << " | ";
        out << (same ? "same" : "DIFFER") << " |\n";
        // Flushed row by row so that a long sweep shows its progress and keeps its finished rows
        // if it stops early.
        out.flush();
        report.append(QJsonObject{{QStringLiteral("grammar"), grammarName}, {QStringLiteral("files"), fileReport}});
    }

    QFile::remove(tokensPath);
    out << "\nload average at end: " << loadAverage() << "\n";
    out << "grammars of 100 KB or more slower than stock Prism: " << (slowGrammars.isEmpty() ? QStringLiteral("none") : slowGrammars.join(QStringLiteral(", ")))
        << "\nfiles of 100 KB or more above 1.2 times stock Prism: " << (slowFiles.isEmpty() ? QStringLiteral("none") : slowFiles.join(QStringLiteral(", ")))
        << "\ngrammars whose tokens differ from stock Prism: " << (differing.isEmpty() ? QStringLiteral("none") : differing.join(QStringLiteral(", "))) << "\n";
    if (!jsonPath.isEmpty()) {
        QFile json(jsonPath);
        if (json.open(QIODevice::WriteOnly))
            json.write(QJsonDocument(report).toJson());
    }
    // 0 means every measured grammar matched, 2 that some tokens differ, and 1 is kept for a sweep
    // that could not be carried out. Being slower than stock does not change the code.
    return differing.isEmpty() ? 0 : 2;
}
