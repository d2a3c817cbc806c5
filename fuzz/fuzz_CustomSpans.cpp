// Any imported definition, valid or hand-edited, over any text: spans lie inside the text in
// order without overlapping, and delimiters and keywords match only themselves, however many
// characters with a meaning in pattern syntax they hold.
#include "fuzz/FuzzSupport.h"
#include "syntax/SyntaxGrammar.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/unistr.h>

namespace {
// The limit counts bytes, not characters: 8 bytes hold at most two characters of four bytes each.
QString consumeText(FuzzedDataProvider& input, size_t maxBytes) {
    const std::string bytes = input.ConsumeRandomLengthString(maxBytes);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// A present delimiter can still be empty, which is a different case from an absent one.
std::optional<QString> consumeOptional(FuzzedDataProvider& input) {
    if (!input.ConsumeBool())
        return std::nullopt;
    return consumeText(input, 8);
}

// ICU's full case folding, as its case-insensitive matching uses.
QString folded(QStringView text, bool ignoreCase) {
    if (!ignoreCase)
        return text.toString();
    // This constructor copies the units, so folding leaves the caller's text alone. Full folding
    // can change the length (ß becomes ss), which is why the result uses the length of s.
    icu::UnicodeString s(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    s.foldCase();
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

bool startsWith(QStringView text, const std::optional<QString>& prefix, bool ignoreCase) {
    if (!prefix)
        return false;
    // Both sides are folded whole before comparing. Cutting the text to the prefix's length first
    // would fail for ß against SS, where one unit has to match two.
    const QString f = folded(text, ignoreCase);
    return f.startsWith(folded(*prefix, ignoreCase));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    CustomLanguage d;
    d.name = QStringLiteral("Fuzz");
    for (int i = input.ConsumeIntegralInRange(0, 8); i > 0; --i)
        d.keywords.append(consumeText(input, 12));
    d.lineComment = consumeOptional(input);
    d.blockCommentStart = consumeOptional(input);
    d.blockCommentEnd = consumeOptional(input);
    // Two draws reach all three states: unset, false and true. Unset counts as false below.
    if (input.ConsumeBool())
        d.caseInsensitive = input.ConsumeBool();
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    const bool ignoreCase = d.caseInsensitive.value_or(false);
    const bool block = d.blockCommentStart && d.blockCommentEnd;
    // Empty delimiters and keywords never pass an import; only a hand-edited store holds them.
    bool nonEmpty = std::none_of(d.keywords.begin(), d.keywords.end(), [](const QString& k) { return k.isEmpty(); });
    for (const std::optional<QString>& delimiter : {d.lineComment, d.blockCommentStart, d.blockCommentEnd})
        nonEmpty = nonEmpty && (!delimiter || !delimiter->isEmpty());

    const QList<SyntaxSpan> spans = SyntaxGrammar::customSpans(d, text);
    qsizetype end = 0;
    for (const SyntaxSpan& span : spans) {
        // Since end holds where the previous span stopped, this one comparison covers both order
        // and overlap. Spans that merely touch are allowed.
        FUZZ_CHECK(span.range.location >= end && span.range.length >= 0 && span.range.end() <= text.size());
        FUZZ_CHECK(!nonEmpty || span.range.length > 0);
        end = span.range.end();
        const QStringView covered = QStringView(text).mid(span.range.location, span.range.length);
        switch (span.token) {
        case Token::comment:
            FUZZ_CHECK(startsWith(covered, d.lineComment, ignoreCase) ||
                           (block && startsWith(covered, d.blockCommentStart, ignoreCase)),
                       covered.toString());
            break;
        case Token::string:
            // The minimum of two units keeps a lone quote from counting as its own closing quote.
            FUZZ_CHECK(covered.size() >= 2 && (covered.front() == u'"' || covered.front() == u'\'') &&
                           covered.back() == covered.front() && !covered.contains(u'\n'),
                       covered.toString());
            break;
        case Token::keyword:
            // The whole keyword must equal the covered text, so `a.c` must not colour `abc`, as it
            // would if the dot kept its pattern meaning.
            FUZZ_CHECK(std::any_of(d.keywords.begin(), d.keywords.end(),
                                   [&](const QString& k) { return folded(k, ignoreCase) == folded(covered, ignoreCase); }),
                       covered.toString());
            break;
        case Token::number:
            // Converting to UCS-4 joins surrogate pairs, so a digit outside the basic plane is
            // judged as one character. The emptiness test comes first because front() needs an
            // element.
            FUZZ_CHECK(!covered.isEmpty() && QChar::isDigit(covered.toString().toUcs4().front()), covered.toString());
            break;
        default:
            FUZZ_CHECK(false, QStringLiteral("unexpected kind"));
        }
    }
    return 0;
}
