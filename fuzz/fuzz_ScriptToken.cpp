// Any element the highlighting script could hand back, in the generic and in the flat form: an
// element becomes a span exactly when it names a kind and whole positions inside the text, and
// the span is those positions.
#include "fuzz/FuzzSupport.h"
#include "syntax/ScriptToken.h"

#include <bit>
#include <cmath>
#include <fuzzer/FuzzedDataProvider.h>

namespace {
const char* const names[] = {"comment", "string", "keyword", "number", "markup", "function", "type",
                             "operator", "variable", "Keyword", "punctuation", "", "comment "};

double consumeNumber(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return std::bit_cast<double>(input.ConsumeIntegral<uint64_t>()); // NaN, infinities, huge
    case 1:
        return input.ConsumeIntegralInRange(-3, 70) + input.ConsumeIntegralInRange(0, 3) * 0.25;
    case 2:
        return double(input.ConsumeIntegral<int64_t>());
    default:
        return input.ConsumeIntegralInRange(-3, 70);
    }
}

ScriptToken::Value consumeValue(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return std::monostate{};
    case 1:
    case 2:
        return consumeNumber(input);
    case 3:
        return QString::fromLatin1(input.PickValueInArray(names));
    default:
        return QString::fromStdString(input.ConsumeRandomLengthString(10));
    }
}

// The rule in plain arithmetic on whole numbers: start and length truncated toward zero must
// be finite, start at least 0, length at least 1, and the end within the text.
std::optional<SyntaxSpan> expectedSpan(double start, double length, std::optional<Token> kind, qsizetype textLength) {
    if (!kind || !std::isfinite(start) || !std::isfinite(length))
        return std::nullopt;
    const long double s = std::trunc((long double)start), n = std::trunc((long double)length);
    if (s < 0 || n < 1 || s + n > (long double)textLength)
        return std::nullopt;
    return SyntaxSpan{{qsizetype(s), qsizetype(n)}, *kind};
}

// The nine names, by position; anything else, capitals and spaces included, names no kind.
std::optional<Token> kindNamed(const QString& name) {
    for (size_t i = 0; i < Tokens::allCases.size(); ++i)
        if (name == QLatin1String(names[i]))
            return Tokens::allCases[i];
    return std::nullopt;
}

QString describe(const std::optional<SyntaxSpan>& span) {
    if (!span)
        return QStringLiteral("none");
    return QStringLiteral("%1+%2 %3").arg(span->range.location).arg(span->range.length).arg(Tokens::rawValue(span->token));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const qsizetype textLength = input.ConsumeBool() ? input.ConsumeIntegralInRange<qsizetype>(0, 80)
                                                     : input.ConsumeIntegralInRange<qsizetype>(0, qsizetype(1) << 40);
    while (input.remaining_bytes() > 0) {
        if (input.ConsumeBool()) {
            ScriptToken element;
            for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i)
                element.values.append(consumeValue(input));
            const std::optional<SyntaxSpan> span = ScriptToken::span(element, textLength);
            std::optional<SyntaxSpan> expected;
            if (element.values.size() == 3) {
                const double* start = std::get_if<double>(&element.values[0]);
                const double* length = std::get_if<double>(&element.values[1]);
                const QString* name = std::get_if<QString>(&element.values[2]);
                if (start && length && name)
                    expected = expectedSpan(*start, *length, kindNamed(*name), textLength);
            }
            FUZZ_CHECK(span == expected, describe(span) + QStringLiteral(" vs ") + describe(expected));
        } else {
            const qint32 start = input.ConsumeIntegral<qint32>();
            const qint32 length = input.ConsumeIntegral<qint32>();
            const int kind = input.ConsumeIntegralInRange(-2, 10);
            const std::optional<Token> token =
                kind >= 0 && kind < 9 ? std::optional<Token>(Tokens::allCases[size_t(kind)]) : std::nullopt;
            const std::optional<SyntaxSpan> span = ScriptToken::span(start, length, kind, textLength);
            const std::optional<SyntaxSpan> expected = expectedSpan(start, length, token, textLength);
            FUZZ_CHECK(span == expected, describe(span) + QStringLiteral(" vs ") + describe(expected));
        }
    }
    return 0;
}
