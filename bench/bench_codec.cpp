// Decoding, encoding and line indexing of 100 MB files. Every figure is also given as a ratio to a
// floor measured just before it in the same iteration (x_floor from CPU time, x_floor_wall from
// wall time), so a busy machine moves both alike:
//   decode floor: writing the 2n-byte UTF-16 form of an n-byte ASCII input into fresh memory;
//   encode floor: writing the n-byte form of that ASCII text into fresh memory.
// Targets: decode mostly-ASCII LF <= 1.5x, CRLF or half non-ASCII <= 2.5x, encode <= 1.5x its
// floor, line index <= 0.3x the decode floor, a line lookup < 1 us, peak memory while decoding
// <= 3.5x the file size.
#include "text/LineIndex.h"
#include "text/TextFile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <emmintrin.h>
#include <malloc.h>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype kFileSize = 100'000'000;

enum Input { AsciiLf, AsciiCrlf, HalfCyrillic, HalfCjk };
const char* const kInputNames[] = {"ascii-lf", "ascii-crlf", "half-cyrillic", "half-cjk"};

// Deterministic text shaped like its kind: source-like ASCII lines with a rare accented word,
// or prose in which about half of the bytes belong to Cyrillic or CJK characters.
QByteArray generate(Input kind, qsizetype size) {
    static const char* const ascii[] = {"return",   "value", "if",    "(index", "<", "count)",
                                        "{",        "}",     "auto",  "result", "=", "std::move(item);",
                                        "// note:", "for",   "const", "0x1F,"};
    static const char* const cyrillic[] = {"привет", "мир",      "текст", "строка",
                                           "файл",   "редактор", "код",   "язык"};
    static const char* const cjk[] = {"文本", "编辑器", "文件", "代码", "语言", "高亮", "行", "字符"};
    std::mt19937 random(42);
    QByteArray bytes;
    bytes.reserve(size + 256);
    const QByteArray newline = kind == AsciiCrlf ? "\r\n" : "\n";
    while (bytes.size() < size) {
        const int words = 3 + int(random() % 12);
        bytes.append(QByteArray(int(random() % 4) * 4, ' '));
        for (int w = 0; w < words; ++w) {
            if (kind == HalfCyrillic && w % 2)
                bytes.append(cyrillic[random() % 8]);
            else if (kind == HalfCjk && w % 2)
                bytes.append(cjk[random() % 8]);
            else if (random() % 400 == 0)
                bytes.append("café");
            else
                bytes.append(ascii[random() % 16]);
            bytes.append(' ');
        }
        bytes.append(newline);
    }
    return bytes;
}

// The input of the running benchmark, and the ASCII input every floor is measured on.
const QByteArray& input(Input kind) {
    static int cached = -1;
    static QByteArray bytes;
    if (kind == AsciiLf) {
        static const QByteArray ascii = generate(AsciiLf, kFileSize);
        return ascii;
    }
    if (cached != kind) {
        bytes = QByteArray();
        bytes = generate(kind, kFileSize);
        cached = kind;
    }
    return bytes;
}

// Wall time and this thread's CPU time (page faults included). Other processes share the
// machine, so the CPU time is the steadier figure and the ratios are formed from it.
struct Timing {
    double wall = 0, cpu = 0;
    Timing& operator+=(const Timing& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

double cpuNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Times `work` alone; whatever it returns is destroyed after the clock stops.
template <typename Work> Timing timed(Work work) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuNow();
    auto result = work();
    const Timing timing{std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
                        cpuNow() - cpuStart};
    benchmark::DoNotOptimize(result);
    return timing;
}

// An n-byte ASCII input widened into 2n fresh bytes: no checks, nothing but the writes.
Timing decodeFloor() {
    const QByteArray& ascii = input(AsciiLf);
    return timed([&] {
        QString out(ascii.size(), Qt::Uninitialized);
        const __m128i zero = _mm_setzero_si128();
        auto* o = reinterpret_cast<__m128i*>(out.data());
        const auto* p = reinterpret_cast<const __m128i*>(ascii.constData());
        for (qsizetype i = 0; i + 16 <= ascii.size(); i += 16, ++p, o += 2) {
            const __m128i v = _mm_loadu_si128(p);
            _mm_storeu_si128(o, _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(o + 1, _mm_unpackhi_epi8(v, zero));
        }
        return out;
    });
}

// The ASCII text narrowed into n fresh bytes.
Timing encodeFloor() {
    static const QString text = QString::fromLatin1(input(AsciiLf));
    return timed([&] {
        QByteArray out(text.size(), Qt::Uninitialized);
        auto* o = reinterpret_cast<__m128i*>(out.data());
        const auto* p = reinterpret_cast<const __m128i*>(text.constData());
        for (qsizetype i = 0; i + 16 <= text.size(); i += 16, p += 2, ++o)
            _mm_storeu_si128(o, _mm_packus_epi16(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)));
        return out;
    });
}

// Each iteration measures its floor right before the work, so both see the same load.
template <typename Floor, typename Work> void measure(benchmark::State& state, Floor floor, Work work) {
    Timing floors, works;
    for (auto _ : state) {
        floors += floor();
        const Timing t = timed(work);
        state.SetIterationTime(t.wall);
        works += t;
    }
    const double n = double(state.iterations());
    state.counters["ms"] = works.wall / n * 1e3;
    state.counters["cpu_ms"] = works.cpu / n * 1e3;
    state.counters["floor_cpu_ms"] = floors.cpu / n * 1e3;
    state.counters["x_floor"] = works.cpu / floors.cpu;
    state.counters["x_floor_wall"] = works.wall / floors.wall;
}

double nonAsciiShare(const QByteArray& bytes) {
    return double(std::count_if(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; })) /
           double(bytes.size());
}

void BM_Decode(benchmark::State& state) {
    const QByteArray& bytes = input(Input(state.range(0)));
    state.SetLabel(kInputNames[state.range(0)]);
    state.counters["non_ascii"] = nonAsciiShare(bytes);
    measure(state, decodeFloor, [&] {
        Result<TextFile> file = TextFile::decode(bytes);
        if (!file.ok())
            state.SkipWithError("input did not decode");
        return file;
    });
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Encode(benchmark::State& state) {
    const QByteArray& bytes = input(Input(state.range(0)));
    const TextFile file = TextFile::decode(bytes).value();
    state.SetLabel(kInputNames[state.range(0)]);
    measure(state, encodeFloor, [&] { return file.encoded(file.text); });
    if (file.encoded(file.text) != bytes)
        state.SkipWithError("round trip changed the bytes");
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_LineIndex(benchmark::State& state) {
    const TextFile file = TextFile::decode(input(Input(state.range(0)))).value();
    state.SetLabel(kInputNames[state.range(0)]);
    measure(state, decodeFloor, [&] { return LineIndex(file.text); });
}

// 1 MB inputs, whose buffers malloc reuses from one iteration to the next: the codec's own speed,
// without the page faults that dominate the 100 MB figures and their floors. Buffers come from
// the heap and trimming is held off, so no iteration faults in pages the previous one gave back.
void keepHeapPages() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void BM_DecodeWarm(benchmark::State& state) {
    keepHeapPages();
    const QByteArray bytes = generate(Input(state.range(0)), 1'000'000);
    state.SetLabel(kInputNames[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextFile::decode(bytes).ok());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_EncodeWarm(benchmark::State& state) {
    keepHeapPages();
    const TextFile file = TextFile::decode(generate(Input(state.range(0)), 1'000'000)).value();
    state.SetLabel(kInputNames[state.range(0)]);
    qsizetype size = 0;
    for (auto _ : state)
        size = file.encoded(file.text).size();
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_LineLookup(benchmark::State& state) {
    const LineIndex index(TextFile::decode(input(AsciiLf)).value().text);
    std::mt19937_64 random(7);
    std::vector<qint64> offsets(4096);
    for (qint64& offset : offsets)
        offset = qint64(random() % quint64(kFileSize));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.line(offsets[i]));
        i = (i + 1) & 4095;
    }
    state.counters["lines"] = double(index.lineCount());
}

qint64 statusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Peak resident memory of a child that holds the file's bytes and decodes them, as a multiple of
// the file size: the bytes themselves, plus whatever decoding added at its highest.
void BM_DecodePeakMemory(benchmark::State& state) {
    const QByteArray& bytes = input(Input(state.range(0)));
    state.SetLabel(kInputNames[state.range(0)]);
    double ratio = 0;
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("pipe failed");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            const qint64 before = statusKilobytes("VmRSS:");
            const Result<TextFile> file = TextFile::decode(bytes);
            benchmark::DoNotOptimize(file.ok());
            const double peak = double(bytes.size()) + double(statusKilobytes("VmHWM:") - before) * 1024.0;
            const double result = peak / double(bytes.size());
            (void)!write(channel[1], &result, sizeof result);
            _exit(0);
        }
        close(channel[1]);
        if (read(channel[0], &ratio, sizeof ratio) != sizeof ratio)
            state.SkipWithError("child reported nothing");
        close(channel[0]);
        waitpid(child, nullptr, 0);
    }
    state.counters["peak_x_file"] = ratio;
}

void inputs(benchmark::internal::Benchmark* b) {
    for (int kind : {AsciiLf, AsciiCrlf, HalfCyrillic, HalfCjk})
        b->Arg(kind);
}

} // namespace

BENCHMARK(BM_Decode)->Apply(inputs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Encode)->Apply(inputs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LineIndex)
    ->Arg(AsciiLf)
    ->Arg(HalfCjk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_DecodeWarm)->Apply(inputs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeWarm)->Apply(inputs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineLookup)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DecodePeakMemory)->Apply(inputs)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
