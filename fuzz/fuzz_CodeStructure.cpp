// Any text in any of the languages with their own rules, with any comment and string spans:
// the outline equals a plain whole-text search with the unoptimised patterns, brace regions equal
// a brute-force pairing, every region is valid and sorted, and the folded preview numbers and
// folds exactly the lines it should.
#include "fuzz/FuzzSupport.h"
#include "structure/CodeStructure.h"

#include <map>
#include <QSet>
#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/regex.h>

namespace {
const char* const languageIds[] = {"plain", "c", "swift", "markdown", "xml", "markup", "sql", "plsql", "python", "yaml"};

// Group 1 of each pattern captures the symbol's name, the only group referenceSymbols() reads. Ids
// without a branch here, such as plain, python and yaml, get the five general patterns at the end.
QStringList referencePatterns(const QString& id) {
    if (id == QLatin1String("markdown"))
        return {QStringLiteral(R"((?m)^#{1,6}[ \t]+([^\n]+))")};
    if (id == QLatin1String("xml") || id == QLatin1String("markup"))
        return {QStringLiteral(R"(<([A-Za-z][\w:.-]*)\b[^>]*>)")};
    if (id == QLatin1String("sql") || id == QLatin1String("plsql"))
        return {QStringLiteral(R"((?im)^\s*create\s+(?:or\s+replace\s+)?(?:table|view|function|procedure|trigger)\s+([\w.]+))")};
    return {
        QStringLiteral(R"((?m)^[ \t]*(?:(?:public|private|protected|internal|fileprivate|open|static|async|export|final|)"
                       R"(abstract|unsafe|pub|override|virtual|inline)\s+)*(?:func|function|def|class|struct|enum|protocol|)"
                       R"(interface|trait|impl|module|namespace|record|type|sub|fn)\s+([\w.$:]+))"),
        QStringLiteral(R"((?m)^[ \t]*(?:@[ \t]*)?(?:@interface|@implementation|@protocol)[ \t]+([\w.]+))"),
        QStringLiteral(R"((?m)^[ \t]*[-+][ \t]*\([^\n)]+\)[ \t]*([\w:]+))"),
        QStringLiteral(R"((?m)^[ \t]*(?:[\w:*&<>\[\],]+[ \t]+)+([A-Za-z_]\w*)[ \t]*\([^;{}\n]*\)[ \t]*(?:const\s*)?(?:\{|$))"),
        QStringLiteral(R"((?m)^[ \t]*(?:const|let|var)\s+(\w+)\s*=\s*(?:async\s+)?(?:function\b|\([^\n]*\)\s*=>|\w+\s*=>))"),
    };
}

// Each pattern over the whole text, straight through ICU; none when ICU gave up.
std::optional<QList<CodeSymbol>> referenceSymbols(const QString& text, const QString& id) {
    // The C-style function pattern also matches statements: `else if (x) {` captures `if` as
    // though it were a function's name. Control words are therefore dropped after matching.
    static const QSet<QString> excluded{"if", "while", "for", "switch", "catch", "return", "sizeof", "else"};
    // This constructor aliases the text's buffer instead of copying it, and false says that no
    // terminator is promised. The text must stay unchanged for as long as the subject and its
    // matchers are in use.
    const icu::UnicodeString subject(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    QList<CodeSymbol> found;
    // Compiled patterns are kept per language id across fuzz runs, so each set is compiled once
    // and not again for every input.
    static std::map<QString, std::vector<std::unique_ptr<icu::RegexPattern>>> cache;
    std::vector<std::unique_ptr<icu::RegexPattern>>& patterns = cache[id];
    if (patterns.empty()) {
        for (const QString& source : referencePatterns(id)) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError;
            const icu::UnicodeString pattern(reinterpret_cast<const UChar*>(source.utf16()), int32_t(source.size()));
            patterns.emplace_back(icu::RegexPattern::compile(pattern, 0, parseError, status));
            FUZZ_CHECK(U_SUCCESS(status), source);
        }
    }
    for (const std::unique_ptr<icu::RegexPattern>& compiled : patterns) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
        // Some inputs make these patterns backtrack for very long. When the limit runs out, find()
        // returns false with a failure in status, and the whole search then yields nothing instead
        // of a partial list.
        matcher->setTimeLimit(20000, status);
        while (matcher->find(status)) {
            const int32_t start = matcher->start(1, status);
            const int32_t end = matcher->end(1, status);
            // A start of -1 means that group 1 took no part in the match.
            if (start < 0)
                continue;
            const QString name = text.mid(start, end - start);
            const TextRange range{start, end - start};
            // Two patterns can find the same name in the same place: `func f() {` matches both the
            // first and the fourth general pattern, each with f at 5, length 1. Only the first
            // find is kept.
            if (excluded.contains(name) ||
                std::any_of(found.begin(), found.end(), [&](const CodeSymbol& s) { return s.range == range; }))
                continue;
            found.append({name, range});
        }
        if (U_FAILURE(status))
            return std::nullopt;
    }
    // The comparison looks at the location alone, so symbols that start together but differ in
    // length keep the order of their patterns. An unstable sort could swap them and break the
    // exact comparison with symbols().
    std::stable_sort(found.begin(), found.end(),
                     [](const CodeSymbol& a, const CodeSymbol& b) { return a.range.location < b.range.location; });
    return found;
}

// Keeps the lines of unclosed braces on a stack and pairs each closing brace with the latest one.
// For `{`, `{`, `}`, `}` on four lines it finds 1 to 2 first and 0 to 3 second, hence the sort at
// the end. A closing brace with nothing open is ignored, and an opening brace that is never closed
// gives no region.
QList<FoldRegion> referenceBraces(const QString& text, const QList<SyntaxSpan>& spans) {
    auto quoted = [&](qsizetype i) {
        return std::any_of(spans.begin(), spans.end(), [&](const SyntaxSpan& s) {
            return (s.token == Token::comment || s.token == Token::string) && s.range.contains(i);
        });
    };
    QList<FoldRegion> regions;
    QList<qsizetype> open;
    qsizetype line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            ++line;
        else if (text[i] == QLatin1Char('{') && !quoted(i))
            open.append(line);
        else if (text[i] == QLatin1Char('}') && !quoted(i) && !open.isEmpty()) {
            const qsizetype start = open.takeLast();
            // A pair within one line has nothing to fold, but it has already been popped, so the
            // braces around it still find their own partners.
            if (start < line)
                regions.append({start, line});
        }
    }
    CodeStructure::sortRegions(regions);
    return regions;
}

// Reads the preview back: numbers from 1 up, each line's own text, and a fold only where an
// outermost valid region starts, hiding exactly its lines.
void checkProjection(const QString& text, const QList<FoldRegion>& regions) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QStringList shown = CodeStructure::projection(text, regions).split(QLatin1Char('\n'));
    QList<FoldRegion> sorted = regions;
    CodeStructure::sortRegions(sorted);
    qsizetype next = 0;
    for (const QString& row : shown) {
        // Must come before lines[next] is read, since a surplus row would index past the end.
        FUZZ_CHECK(next < lines.size(), row);
        const QString prefix = QString::number(next + 1) + QStringLiteral("  ") + lines[next];
        FUZZ_CHECK(row.startsWith(prefix), row);
        // The region folded here, if any: the first in sorted order starting at this line that
        // was not passed over, i.e. not starting inside an earlier fold.
        std::optional<FoldRegion> fold;
        for (const FoldRegion& r : sorted)
            if (r.startLine == next) {
                // When the first region from this line ends too early or past the last line, the
                // loop still stops, so a later region from the same line is not tried.
                if (r.endLine > next && r.endLine < lines.size())
                    fold = r;
                break;
            }
        const QString rest = row.mid(prefix.size());
        if (fold) {
            FUZZ_CHECK(rest == QStringLiteral("  \u2026 [%1 lines folded]").arg(fold->endLine - next), row);
            // A region from 0 to 3 in a text of four lines shows one row saying that 3 lines are
            // folded, and next becomes 4, which is the line count expected after the loop.
            next = fold->endLine + 1;
        } else {
            FUZZ_CHECK(rest.isEmpty(), row);
            ++next;
        }
    }
    FUZZ_CHECK(next == lines.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The values are drawn in a fixed order and the text takes whatever is left. Moving, adding or
    // removing a draw changes what every stored input means.
    FuzzedDataProvider input(data, size);
    // The catalogue's own records, so the traits that choose outline and fold rules come along.
    const Language language = Language::byID(QString::fromLatin1(input.PickValueInArray(languageIds)));
    const bool utf16 = input.ConsumeBool();
    struct RawSpan {
        quint16 location, length;
        bool string;
    };
    QList<RawSpan> raw(input.ConsumeIntegralInRange(0, 12));
    for (RawSpan& span : raw)
        span = {input.ConsumeIntegral<quint16>(), input.ConsumeIntegral<quint16>(), input.ConsumeBool()};
    QList<FoldRegion> extraRegions(input.ConsumeIntegralInRange(0, 6));
    // Bounds from -2 to 40 allow negative, reversed and past-the-end regions, which the projection
    // has to pass over without folding.
    for (FoldRegion& region : extraRegions)
        region = {input.ConsumeIntegralInRange<qsizetype>(-2, 40), input.ConsumeIntegralInRange<qsizetype>(-2, 40)};
    const std::vector<uint8_t> rest = input.ConsumeRemainingBytes<uint8_t>();
    // The UTF-16 route lets lone surrogates through, while fromUtf8() turns malformed bytes into
    // replacement characters.
    const QString text = utf16 ? fuzzUtf16(rest.data(), rest.size())
                               : QString::fromUtf8(reinterpret_cast<const char*>(rest.data()), qsizetype(rest.size()));

    // Spans as the script may return them: anywhere inside the text, unsorted, overlapping.
    QList<SyntaxSpan> spans;
    for (const RawSpan& span : raw) {
        // The remainder keeps the start inside the text, and the empty case avoids dividing by
        // zero. In 10 units, a raw location of 27 becomes 7, and a raw length of 70 becomes 6,
        // then 3, because only 3 units are left.
        const qsizetype location = text.isEmpty() ? 0 : span.location % text.size();
        const qsizetype length = std::min<qsizetype>(span.length % 64, text.size() - location);
        // A span with the flag becomes a string, or a comment when its raw location divides by
        // three. One without it becomes a keyword, which must not hide the braces it covers.
        spans.append({{location, length}, span.string ? Token::string : Token::keyword});
        if (span.string && span.location % 3 == 0)
            spans.last().token = Token::comment;
    }

    const QList<CodeSymbol> symbols = CodeStructure::symbols(text, language);
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        const CodeSymbol& s = symbols[i];
        FUZZ_CHECK(s.range.location >= 0 && s.range.length >= 0 && s.range.end() <= text.size());
        FUZZ_CHECK(s.name == text.mid(s.range.location, s.range.length));
        FUZZ_CHECK(i == 0 || symbols[i - 1].range.location <= s.range.location);
    }
    // When ICU gave up there is no reference to compare with, so only the checks in the loop above
    // apply.
    if (const std::optional<QList<CodeSymbol>> expected = referenceSymbols(text, language.id))
        FUZZ_CHECK(symbols == *expected, CodeSymbol::dump(symbols) + QStringLiteral(" vs ") + CodeSymbol::dump(*expected));

    // A text without a line break still has one line, so this is never 0.
    const qsizetype lineCount = text.count(QLatin1Char('\n')) + 1;
    const QList<FoldRegion> folds = CodeStructure::folds(text, language, spans);
    for (qsizetype i = 0; i < folds.size(); ++i) {
        FUZZ_CHECK(0 <= folds[i].startLine && folds[i].startLine < folds[i].endLine && folds[i].endLine < lineCount,
                   folds[i].dump());
        if (i > 0) {
            const FoldRegion& a = folds[i - 1];
            // Starts ascend, and among equal starts the longer region comes first: 2 to 9 goes
            // before 2 to 5.
            FUZZ_CHECK(a.startLine < folds[i].startLine || (a.startLine == folds[i].startLine && a.endLine >= folds[i].endLine));
        }
    }
    const QList<FoldRegion> braces = referenceBraces(text, spans);
    const QList<FoldRegion> plainFolds = CodeStructure::folds(text, Language::plain(), spans);
    // Plain text must fold at its braces and nowhere else. The chosen language may add regions by
    // its own rules, so for it the loop below asks only that each brace region is present.
    FUZZ_CHECK(plainFolds == braces, FoldRegion::dump(plainFolds) + QStringLiteral(" vs ") + FoldRegion::dump(braces));
    for (const FoldRegion& brace : braces)
        FUZZ_CHECK(folds.contains(brace), brace.dump());

    checkProjection(text, folds);
    checkProjection(text, extraRegions);
    // Joining the lists puts valid and invalid regions together out of order, so the projection
    // cannot rely on receiving them sorted.
    checkProjection(text, folds + extraRegions);
    // At most eight lines are tried, which bounds the work on long texts. A region that comes back
    // must enclose the line, its own first and last lines included, and be one that folds()
    // returned.
    for (qsizetype line = 0; line < std::min<qsizetype>(lineCount, 8); ++line)
        if (const std::optional<FoldRegion> around = CodeStructure::innermostRegion(folds, line))
            FUZZ_CHECK(around->startLine <= line && line <= around->endLine && folds.contains(*around));
    return 0;
}
