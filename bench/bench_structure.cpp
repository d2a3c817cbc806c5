/*
 * Times the outline, fold and projection passes of CodeStructure on real headers from /usr/include
 * and on synthetic texts made by repeating a short unit. Each benchmark builds its text before its
 * timed loop, and the fold and projection runs over headers also prepare their spans or regions
 * there, so the loop holds the pass under test and at most a language lookup. The header text is
 * gathered once per process and shared by the benchmarks that use it. Counters report how many
 * symbols, regions or spans a run dealt with, which shows whether two timings cover the same work.
 */
#include "structure/CodeStructure.h"
#include "text/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype textLength = CodeStructure::maximumLength;

// The catalogue's traits under a bare id.
Language language(const char* id) {
    // Only the traits come from the catalogue entry; the other fields stay empty, so the passes
    // see the id and traits and nothing else.
    const QString languageId = QString::fromLatin1(id);
    return Language{languageId, {}, {}, {}, {}, {}, Language::byID(languageId).traits};
}

QString repeated(const QString& unit, qsizetype length = textLength) {
    // One copy more than the division gives, so the text is never short before the cut: "word\n"
    // at length 1,000,000 makes 200,001 copies, 1,000,005 units, cut back to 1,000,000. The unit
    // must not be empty, as its size is the divisor, and the last copy may be cut in the middle.
    QString text = unit.repeated(length / unit.size() + 1);
    text.truncate(length);
    return text;
}

// About 2 MB of real C: the system headers, whole files, in a fixed order.
const QString& systemHeaders() {
    // The static is filled on the first call, so the directory walk and decoding happen once and
    // the returned reference stays valid for the whole run.
    static const QString text = [] {
        QString all;
        QStringList paths;
        QDirIterator it(QStringLiteral("/usr/include"), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.append(it.next());
        // QDirIterator promises no order. Since the size limit decides which files get in, an
        // unsorted list could give a different text on another machine or run.
        paths.sort();
        for (const QString& path : std::as_const(paths)) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const Result<TextFile> decoded = TextFile::decode(file.readAll());
            // A file that would overflow the limit is passed over rather than cut, and the walk
            // goes on because a later, smaller one may still fit. It stops once fewer than 20,000
            // units are left.
            if (!decoded.ok() || all.size() + decoded->text.size() > textLength)
                continue;
            all += decoded->text;
            if (all.size() > textLength - 20'000)
                break;
        }
        return all;
    }();
    return text;
}

// The texts the outline must survive, each just under the size limit.
QString hostile(int which) {
    switch (which) {
    // The parts add up to the limit exactly: 100,000 units of one long line, 1 line feed, then
    // textLength - 100,001 units of short lines.
    case 0: return repeated(QStringLiteral("word "), 100'000) + QLatin1Char('\n') + repeated(QStringLiteral("word\n"), textLength - 100'001);
    case 1: return repeated(QString(50'000, QLatin1Char('*')) + QLatin1Char('\n'));
    case 2: return repeated(QString(50'000, QLatin1Char('&')) + QLatin1Char('\n'));
    case 3: return repeated(QStringLiteral("word\n"), 200'000 * 5);
    case 4: return repeated(QStringLiteral("static\n"));
    case 5: return QString(textLength, QLatin1Char('\n'));
    case 6: return repeated(QStringLiteral("<a"));
    case 7: return repeated(QStringLiteral("func a\n"));
    // One run of blanks with a single other character at its very end, so a scan that skips blanks
    // has to cross the whole text to find it.
    case 8: return QString(textLength - 1, QLatin1Char(' ')) + QLatin1Char('x');
    case 9: return repeated(QStringLiteral("a\n"));
    default: return repeated(QStringLiteral("int f(int a, int b) const\n"));
    }
}
// Indexed by the same number as the cases of hostile(), whose default is entry 10. A new text
// needs a case, a name here and a wider range in the registration below.
const char* hostileNames[] = {"long word line + word lines", "star lines", "ampersand lines", "200k one-word lines",
                              "modifier lines", "line feeds", "unclosed tags", "declarations", "spaces",
                              "one-letter lines", "prototypes"};

void outlineHostile(benchmark::State& state) {
    const QString text = hostile(int(state.range(0)));
    const Language lang = language(state.range(1) == 0 ? "c" : state.range(1) == 1 ? "xml" : state.range(1) == 2 ? "sql" : "markdown");
    state.SetLabel(QStringLiteral("%1, %2").arg(QLatin1StringView(hostileNames[state.range(0)]), lang.id).toStdString());
    qsizetype count = 0;
    for (auto _ : state)
        count = CodeStructure::symbols(text, lang).size();
    state.counters["symbols"] = double(count);
}
// 11 texts by 4 languages make 44 runs. Each is held to one iteration, so a slow pair costs its
// time only once.
BENCHMARK(outlineHostile)->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->Iterations(1);

void outlineSystemHeaders(benchmark::State& state) {
    const QString& text = systemHeaders();
    qsizetype count = 0;
    for (auto _ : state)
        count = CodeStructure::symbols(text, language("c")).size();
    state.counters["symbols"] = double(count);
    state.counters["units"] = double(text.size());
}
BENCHMARK(outlineSystemHeaders)->Unit(benchmark::kMillisecond);

// Braces in code, with every fourth line a comment so the span cursor works.
void foldSystemHeaders(benchmark::State& state) {
    const QString& text = systemHeaders();
    QList<SyntaxSpan> spans;
    for (qsizetype i = text.indexOf(QLatin1StringView("/*")); i >= 0; i = text.indexOf(QLatin1StringView("/*"), i + 2)) {
        const qsizetype end = text.indexOf(QLatin1StringView("*/"), i + 2);
        if (end < 0)
            break;
        spans.append({{i, end + 2 - i}, Token::comment});
        i = end;
    }
    // Both runs get the same text and the same C comment spans; only the language's traits differ.
    const Language lang = language(state.range(0) == 0 ? "c" : "python");
    qsizetype count = 0;
    for (auto _ : state)
        count = CodeStructure::folds(text, lang, spans).size();
    state.counters["regions"] = double(count);
    state.counters["spans"] = double(spans.size());
}
BENCHMARK(foldSystemHeaders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void foldMarkdown(benchmark::State& state) {
    const QString text = repeated(QStringLiteral("# A\ntext\n## B\n    indented {\n}\n### C\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CodeStructure::folds(text, language("markdown"), {}));
}
BENCHMARK(foldMarkdown)->Unit(benchmark::kMillisecond);

void projectSystemHeaders(benchmark::State& state) {
    const QString& text = systemHeaders();
    // Computed outside the loop so that only the projection is timed. Argument 0 projects with no
    // regions as a baseline, while the counter reports the computed number in both runs.
    const QList<FoldRegion> regions = CodeStructure::folds(text, language("c"), {});
    const QList<FoldRegion> none;
    for (auto _ : state)
        benchmark::DoNotOptimize(CodeStructure::projection(text, state.range(0) ? regions : none));
    state.counters["regions"] = double(regions.size());
}
BENCHMARK(projectSystemHeaders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
