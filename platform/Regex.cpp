/*
 * Runs ICU regular expressions over QString text and reports matches as offsets and lengths in
 * UTF-16 units. compile() builds the ICU pattern once and keeps it in a shared Compiled; the
 * searching methods each pair that pattern with a text in a short-lived Search, which owns the ICU
 * matcher, while a Searcher keeps one Search for repeated calls. Errors during a search surface as
 * no match, and only allMatches() tells an early stop from the end of the text. Replacing first
 * collects the matches and then expands the template for each, so the offsets refer to the
 * unchanged text.
 */
#include "platform/Regex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <algorithm>
#include <limits>

// Filled in by compile() and only read afterwards. Matchers refer to the ICU pattern in here, so
// it must outlive them.
struct Regex::Compiled {
    QString pattern;
    Options options;
    std::unique_ptr<icu::RegexPattern> icu;
    int groupCount = 0;
};

namespace {

// A matcher over the QString's own UTF-16 buffer. UText takes a 64-bit length, so texts past
// ICU's 32-bit UnicodeString limit still work; the matcher never copies the text.
class Search {
public:
    // Both the pattern and the text's buffer are referred to, not copied, so they must stay alive
    // and unchanged as long as the Search. If setup fails, matcher_ stays null and the search
    // methods report no match.
    Search(const icu::RegexPattern& pattern, const QString& text, int timeLimit) {
        UErrorCode status = U_ZERO_ERROR;
        utext_openUChars(&utext_, reinterpret_cast<const UChar*>(text.constData()), text.size(), &status);
        matcher_.reset(pattern.matcher(status));
        if (U_FAILURE(status) || !matcher_) {
            matcher_.reset();
            return;
        }
        matcher_->reset(&utext_);
        if (timeLimit > 0)
            matcher_->setTimeLimit(timeLimit, status);
    }
    ~Search() {
        // The matcher reads through utext_, so it is released first; left to its member
        // destructor, it would go only after utext_close().
        matcher_.reset();
        utext_close(&utext_);
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Limits the search to the part of the range inside the text: in a text of 10, location 8 with
    // length 5 becomes 8 to 10, and a location past the end becomes an empty region at 10. By
    // ICU's defaults, ^ and $ match at the region's edges and lookaround does not see beyond them.
    bool restrictTo(TextRange range, qsizetype textLength) {
        if (!matcher_)
            return false;
        const qint64 start = std::clamp<qint64>(range.location, 0, textLength);
        const qint64 end = std::clamp<qint64>(range.end(), start, textLength);
        UErrorCode status = U_ZERO_ERROR;
        matcher_->region(start, end, status);
        return U_SUCCESS(status);
    }

    // The next match after the previous one; ICU steps past an empty match by one code point,
    // as NSRegularExpression enumerates. A time-out or stack overflow ends the search.
    bool next() {
        if (!matcher_)
            return false;
        UErrorCode status = U_ZERO_ERROR;
        const bool found = matcher_->find(status);
        // find() returns false both for an error and for no further match; the flag keeps the two
        // apart for stopped().
        if (U_FAILURE(status))
            stopped_ = true;
        return found && U_SUCCESS(status);
    }
    // The last search ended at the time limit or ICU's stack limit, not at the end of the text.
    bool stopped() const { return stopped_; }
    // find(from) resets the matcher, dropping a region set by restrictTo(), so lookbehind can see
    // the text before `from`. A position outside the text is an ICU error and gives false.
    bool nextFrom(qint64 from) {
        if (!matcher_)
            return false;
        UErrorCode status = U_ZERO_ERROR;
        return matcher_->find(from, status) && U_SUCCESS(status);
    }
    // find(from) starts afresh, so the time limit counts from here again.
    std::optional<TextRange> rangeFrom(qint64 from) {
        if (!nextFrom(from))
            return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        const qint64 start = matcher_->start64(status);
        const qint64 end = matcher_->end64(status);
        if (U_FAILURE(status))
            return std::nullopt;
        return TextRange{qsizetype(start), qsizetype(end - start)};
    }

    // Valid only after a successful find. Group 0 is the whole match, and a group that took no
    // part becomes {-1, 0}, unlike one that matched empty text: (a)|(b) on "b" gives {0, 1}, {-1,
    // 0}, {0, 1}.
    Regex::Match match(int groupCount) const {
        Regex::Match result;
        result.groups.reserve(groupCount + 1);
        for (int group = 0; group <= groupCount; ++group) {
            UErrorCode status = U_ZERO_ERROR;
            const qint64 start = matcher_->start64(group, status);
            const qint64 end = matcher_->end64(group, status);
            if (U_FAILURE(status) || start < 0)
                result.groups.append({-1, 0});
            else
                result.groups.append({qsizetype(start), qsizetype(end - start)});
        }
        return result;
    }

private:
    UText utext_ = UTEXT_INITIALIZER;
    std::unique_ptr<icu::RegexMatcher> matcher_;
    bool stopped_ = false;
};

bool isPatternWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0x200E || c == 0x200F || c == 0x2028 ||
           c == 0x2029;
}

} // namespace

Result<Regex> Regex::compile(const QString& pattern, Options options) {
    uint32_t flags = 0;
    if (options.caseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options.multiline)
        flags |= UREGEX_MULTILINE;
    if (options.dotAll)
        flags |= UREGEX_DOTALL;
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    // Wraps the pattern's buffer without copying it; false says that no terminating null is
    // promised.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(pattern.constData()),
                                    int32_t(pattern.size()));
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, flags, where, status));
    if (U_FAILURE(status) || !compiled) {
        // An error in the first line is placed by its offset alone; a later line is named as well.
        QString at = where.line > 1 ? QStringLiteral("line %1, offset %2").arg(where.line).arg(where.offset)
                                    : QStringLiteral("offset %1").arg(where.offset);
        return UserError{QStringLiteral("Invalid regular expression: %1 at %2.")
                             .arg(QString::fromLatin1(u_errorName(status)), at)};
    }
    auto result = std::make_shared<Compiled>();
    result->pattern = pattern;
    result->options = options;
    // ICU reports the group count through a matcher, so one is made just to ask. This comes before
    // the move below, which empties `compiled`.
    const std::unique_ptr<icu::RegexMatcher> probe(compiled->matcher(status));
    result->groupCount = probe && U_SUCCESS(status) ? probe->groupCount() : 0;
    result->icu = std::move(compiled);
    return Regex(std::move(result));
}

QString Regex::escapedPattern(const QString& literal) {
    static const QString special = QStringLiteral("\\*?+[](){}^$|./-#&~");
    QString escaped;
    escaped.reserve(literal.size() * 2);
    for (const QChar c : literal) {
        // White space is escaped as a code so that the literal survives free-spacing mode.
        if (isPatternWhiteSpace(c.unicode()) && c != QLatin1Char(' '))
            escaped += QStringLiteral("\\x{%1}").arg(uint(c.unicode()), 0, 16);
        else {
            if (special.contains(c) || c == QLatin1Char(' '))
                escaped += QLatin1Char('\\');
            escaped += c;
        }
    }
    return escaped;
}

QString Regex::escapedTemplate(const QString& literal) {
    QString escaped;
    escaped.reserve(literal.size());
    for (const QChar c : literal) {
        if (c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString Regex::pattern() const {
    return compiled_->pattern;
}

int Regex::groupCount() const {
    return compiled_->groupCount;
}

std::optional<Regex::Match> Regex::firstMatch(const QString& text, qsizetype from) const {
    if (from < 0)
        from = 0;
    // A start equal to the size is allowed, since an empty match, as of $, can lie at the very
    // end.
    if (from > text.size())
        return std::nullopt;
    Search search(*compiled_->icu, text, compiled_->options.timeLimit);
    if (!search.nextFrom(from))
        return std::nullopt;
    return search.match(compiled_->groupCount);
}

std::optional<Regex::Match> Regex::firstMatch(const QString& text, TextRange range) const {
    Search search(*compiled_->icu, text, compiled_->options.timeLimit);
    if (!search.restrictTo(range, text.size()) || !search.next())
        return std::nullopt;
    return search.match(compiled_->groupCount);
}

QList<Regex::Match> Regex::matches(const QString& text) const {
    return matches(text, TextRange{0, text.size()});
}

QList<Regex::Match> Regex::matches(const QString& text, TextRange range) const {
    QList<Match> found;
    Search search(*compiled_->icu, text, compiled_->options.timeLimit);
    if (!search.restrictTo(range, text.size()))
        return found;
    // When the search stops early, the matches found up to then are still returned; allMatches()
    // gives none in that case.
    while (search.next())
        found.append(search.match(compiled_->groupCount));
    return found;
}

std::optional<QList<Regex::Match>> Regex::allMatches(const QString& text, int timeLimit) const {
    QList<Match> found;
    // The caller's limit applies here in place of the one in the options.
    Search search(*compiled_->icu, text, timeLimit);
    if (!search.restrictTo(TextRange{0, text.size()}, text.size()))
        return std::nullopt;
    while (search.next())
        found.append(search.match(compiled_->groupCount));
    if (search.stopped())
        return std::nullopt;
    return found;
}

// Measured on 12.5 million characters: the heaviest ordinary queries tried (\w+\s*=\s*\w+,
// (\w+)\s+\1) needed one step per 2,500 characters or fewer, so one per 100 leaves a wide margin;
// (a+)+$ on 31 characters uses up the base allowance in under two seconds on a loaded machine.
int Regex::searchTimeLimit(qsizetype textLength) {
    constexpr qint64 base = 1000;
    constexpr qint64 charactersPerStep = 100;
    // 50 characters get the base of 1000 steps, 12.5 million get 126,000. The minimum is taken in
    // 64 bits, before narrowing to int.
    return int(std::min<qint64>(base + textLength / charactersPerStep, std::numeric_limits<int>::max()));
}

QString Regex::caseFolded(QStringView text) {
    // The string starts as a read-only view of the text; folding writes to a buffer of its own.
    // The result can differ in length, as "ß" folds to "ss", so its offsets need not fit the
    // original.
    icu::UnicodeString folded(false, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length());
}

// The matcher points into the compiled pattern, which the kept shared handle keeps alive.
struct Regex::Searcher::State {
    // Members are initialised in declaration order, so `compiled` holds the pattern before
    // `search` uses it, and is destroyed after it. The text is not kept alive; its owner must do
    // that.
    State(std::shared_ptr<const Compiled> pattern, const QString& text, int timeLimit)
        : compiled(std::move(pattern)), search(*compiled->icu, text, timeLimit) {}
    std::shared_ptr<const Compiled> compiled;
    Search search;
};

Regex::Searcher::Searcher(const Regex& regex, const QString& text, int timeLimit)
    : state_(std::make_unique<State>(regex.compiled_, text, timeLimit)) {}

// Defined here, where State is complete, as unique_ptr needs for deletion.
Regex::Searcher::~Searcher() = default;

std::optional<TextRange> Regex::Searcher::firstMatch(qsizetype from) {
    return state_->search.rangeFrom(from);
}

QString Regex::expandTemplate(const QString& text, const Match& match,
                              const QString& replacementTemplate) const {
    QString expanded;
    const qsizetype n = replacementTemplate.size();
    const int groups = compiled_->groupCount;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = replacementTemplate[i];
        // A backslash makes the next character literal; one at the very end is copied as it
        // stands.
        if (c == QLatin1Char('\\') && i + 1 < n) {
            expanded += replacementTemplate[++i];
            continue;
        }
        // isDigit() also accepts digits of other scripts, hence the ASCII test. A $ without a
        // digit after it stays a plain $.
        if (c == QLatin1Char('$') && i + 1 < n && replacementTemplate[i + 1].isDigit() &&
            replacementTemplate[i + 1].unicode() < 0x80) {
            int group = replacementTemplate[++i].unicode() - '0';
            // The longest group number that exists, up to two digits: with three groups "$12"
            // is group 1 followed by "2".
            if (group > 0 && i + 1 < n) {
                const char16_t d = replacementTemplate[i + 1].unicode();
                // A second digit counts only if that group exists: with twelve groups "$123" is
                // group 12 followed by "3". After $0 no second digit is taken, so "$05" is the
                // whole match followed by "5".
                if (d >= '0' && d <= '9' && group * 10 + (d - '0') <= groups) {
                    group = group * 10 + (d - '0');
                    ++i;
                }
            }
            // A group that is missing or took no part expands to nothing.
            if (match.participated(group) && group <= groups) {
                const TextRange r = match.groups[group];
                expanded += QStringView(text).mid(r.location, r.length);
            }
            continue;
        }
        expanded += c;
    }
    return expanded;
}

QString Regex::replaceAll(const QString& text, const QString& replacementTemplate, int* count) const {
    const QList<Match> found = matches(text);
    if (count)
        *count = int(found.size());
    if (found.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    // End of the source text already dealt with. For \d+ and "<$0>" on "a1b22", the loop appends
    // "a", "<1>", "b", "<22>" while this goes from 0 to 2 to 5. It relies on matches being in
    // ascending order without overlap; an empty match inserts its replacement and consumes
    // nothing.
    qsizetype copied = 0;
    for (const Match& match : found) {
        const TextRange r = match.range();
        result += QStringView(text).mid(copied, r.location - copied);
        result += expandTemplate(text, match, replacementTemplate);
        copied = r.end();
    }
    result += QStringView(text).mid(copied);
    return result;
}
