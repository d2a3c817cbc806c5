#include "syntax/CustomSpans.h"

#include "platform/CharacterSet.h"
#include "platform/Regex.h"
#include "syntax/SyntaxGrammar.h"

#include <QHash>
#include <limits>
#include <memory>
#include <vector>

namespace {
constexpr qsizetype none = -1;

// ICU's line terminators: where '.' stops.
bool isLineTerminator(char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

char32_t codePointAt(const QString& text, qsizetype i, qsizetype* length) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    *length = 1;
    return c;
}

char32_t codePointBefore(const QString& text, qsizetype i) {
    const char16_t c = text[i - 1].unicode();
    if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(text[i - 2].unicode()))
        return QChar::surrogateToUcs4(text[i - 2].unicode(), c);
    return c;
}

// One alternative of the expression. find() gives the first position at or after `from` where
// the alternative matches (asked with `from` never decreasing); matchEnd() the end of the match
// at the position find() last gave.
class Alternative {
public:
    virtual ~Alternative() = default;
    virtual qsizetype find(qsizetype from) = 0;
    virtual qsizetype matchEnd(qsizetype start) = 0;
};

// Found by ICU: the start by an expression that matches where the alternative starts, the end by
// the alternative itself, searched only where it won.
class SearchedAlternative : public Alternative {
public:
    SearchedAlternative(const Regex& start, std::optional<Regex> whole, const QString& text, int timeLimit)
        : start_(start, text, timeLimit) {
        if (whole)
            whole_ = std::make_unique<Regex::Searcher>(*whole, text, timeLimit);
    }
    qsizetype find(qsizetype from) override {
        found_ = start_.firstMatch(from);
        return found_ ? found_->location : none;
    }
    qsizetype matchEnd(qsizetype start) override {
        if (!whole_)
            return found_->end();
        const std::optional<TextRange> match = whole_->firstMatch(start);
        // Cannot start elsewhere, as the alternative matches wherever its start does; a search
        // stopped by the time limit ends the span at its start's end.
        return match && match->location == start ? match->end() : found_->end();
    }

private:
    Regex::Searcher start_;
    std::unique_ptr<Regex::Searcher> whole_;
    std::optional<TextRange> found_;
};

// "(?:\\.|[^"\\\n])*" and its single-quoted twin, scanned by hand. From an opening quote the
// scan is deterministic: a backslash takes the next character unless that ends a line, any
// other character but the quote and a line feed is taken, the quote closes. Every quote of the
// same kind that the scan passes was taken after a backslash, so a scan from there rejoins this
// one and ends the same way: remembering the outcome makes each character scanned once.
class StringAlternative : public Alternative {
public:
    explicit StringAlternative(const QString& text) : text_(text) {}
    qsizetype find(qsizetype from) override {
        const qsizetype n = text_.size();
        for (qsizetype i = from; i < n; ++i) {
            const char16_t c = text_[i].unicode();
            if (c != u'"' && c != u'\'')
                continue;
            Known& known = known_[c == u'"' ? 0 : 1];
            // Only quotes after a scan's own start rejoin it.
            if (i >= known.until || i <= known.from)
                known = scan(i, c);
            if (known.end != none) {
                end_ = known.end;
                return i;
            }
        }
        return none;
    }
    qsizetype matchEnd(qsizetype) override { return end_; }

private:
    // For the quotes strictly between `from` and `until`: the end of their string, or none.
    struct Known {
        qsizetype from = none;
        qsizetype until = 0;
        qsizetype end = none;
    };
    Known scan(qsizetype open, char16_t quote) const {
        const qsizetype n = text_.size();
        qsizetype j = open + 1;
        while (j < n) {
            const char16_t c = text_[j].unicode();
            if (c == quote)
                return {open, j, j + 1};
            if (c == u'\\') {
                if (j + 1 < n && !isLineTerminator(text_[j + 1].unicode())) {
                    j += 2;
                    continue;
                }
                break;
            }
            if (c == u'\n')
                break;
            ++j;
        }
        return {open, j, none};
    }

    const QString& text_;
    Known known_[2];
    qsizetype end_ = none;
};

// The keyword alternative. A keyword made of letters, numbers and underscores only can match
// only a whole run of them, so each run is looked up once; the other keywords are searched by
// ICU as an alternation of their own. Where both match at one place the one alternation would
// have tried first wins: the lower rank in keyword order.
class KeywordAlternative : public Alternative {
public:
    static std::unique_ptr<KeywordAlternative> make(const QStringList& keywords, bool caseInsensitive,
                                                    const QString& text, int timeLimit) {
        // Building the set, closed over case, takes milliseconds: once per process, immutable after.
        static const std::optional<CharacterSet> caseSensitiveSet =
            CharacterSet::compile(QStringLiteral("[\\p{L}\\p{N}_]"), false);
        static const std::optional<CharacterSet> caseInsensitiveSet =
            CharacterSet::compile(QStringLiteral("[\\p{L}\\p{N}_]"), true);
        const std::optional<CharacterSet>& wordCharacters = caseInsensitive ? caseInsensitiveSet : caseSensitiveSet;
        if (!wordCharacters)
            return nullptr;
        auto alternative = std::unique_ptr<KeywordAlternative>(
            new KeywordAlternative(*wordCharacters, caseInsensitive, text));
        const QStringList ordered = SyntaxGrammar::keywordsInOrder(keywords);
        QStringList others;
        // Ranks only grow, so the first keyword of each key keeps the lowest.
        for (qsizetype rank = 0; rank < ordered.size(); ++rank) {
            const QString& keyword = ordered[rank];
            const QString key = alternative->key(keyword);
            if (alternative->isWord(keyword)) {
                if (!alternative->wordRanks_.contains(key))
                    alternative->wordRanks_.insert(key, rank);
            } else {
                others.append(keyword);
                if (!alternative->otherRanks_.contains(key))
                    alternative->otherRanks_.insert(key, rank);
            }
        }
        if (!others.isEmpty()) {
            Regex::Options options;
            options.caseInsensitive = caseInsensitive;
            Result<Regex> regex = Regex::compile(SyntaxGrammar::keywordAlternative(others), options);
            if (!regex)
                return nullptr;
            alternative->others_ = std::make_unique<Regex::Searcher>(regex.value(), text, timeLimit);
        }
        return alternative;
    }

    qsizetype find(qsizetype from) override {
        if (stale(word_, from))
            word_ = nextWord(from);
        if (stale(other_, from))
            other_ = others_ ? nextOther(from) : Candidate{none, none};
        const bool wordWins = word_.start != none && (other_.start == none || word_.start < other_.start ||
                                                      (word_.start == other_.start && word_.rank < other_.rank));
        const Candidate& winner = wordWins ? word_ : other_;
        end_ = winner.end;
        return winner.start;
    }
    qsizetype matchEnd(qsizetype) override { return end_; }

private:
    static constexpr qsizetype notSearched = -2;
    struct Candidate {
        qsizetype start = notSearched;
        qsizetype end = none;
        qsizetype rank = std::numeric_limits<qsizetype>::max();
    };
    // A candidate stays the next one until the text before it has been consumed.
    static bool stale(const Candidate& candidate, qsizetype from) {
        return candidate.start == notSearched || (candidate.start != none && candidate.start < from);
    }

    KeywordAlternative(const CharacterSet& wordCharacters, bool caseInsensitive, const QString& text)
        : word_characters_(wordCharacters), caseInsensitive_(caseInsensitive), text_(text) {}

    QString key(QStringView word) const { return caseInsensitive_ ? Regex::caseFolded(word) : word.toString(); }

    bool isWord(const QString& keyword) const {
        for (qsizetype i = 0, length = 0; i < keyword.size(); i += length)
            if (!word_characters_.contains(codePointAt(keyword, i, &length)))
                return false;
        return true;
    }

    qsizetype runEnd(qsizetype i) const {
        const qsizetype n = text_.size();
        qsizetype length = 0;
        while (i < n && word_characters_.contains(codePointAt(text_, i, &length)))
            i += length;
        return i;
    }

    Candidate nextWord(qsizetype from) const {
        const qsizetype n = text_.size();
        qsizetype i = from;
        // A run that began before `from` cannot hold a keyword that starts in it.
        if (i > 0 && i < n && word_characters_.contains(codePointBefore(text_, i)))
            i = runEnd(i);
        while (i < n) {
            qsizetype length = 0;
            if (!word_characters_.contains(codePointAt(text_, i, &length))) {
                i += length;
                continue;
            }
            const qsizetype end = runEnd(i);
            const auto found = wordRanks_.constFind(key(QStringView(text_).sliced(i, end - i)));
            if (found != wordRanks_.constEnd())
                return {i, end, found.value()};
            i = end;
        }
        return {none, none};
    }

    Candidate nextOther(qsizetype from) const {
        const std::optional<TextRange> match = others_->firstMatch(from);
        if (!match)
            return {none, none};
        const QString matched = text_.mid(match->location, match->length);
        return {match->location, match->end(), otherRanks_.value(key(matched), std::numeric_limits<qsizetype>::max())};
    }

    const CharacterSet& word_characters_;
    bool caseInsensitive_;
    const QString& text_;
    QHash<QString, qsizetype> wordRanks_;
    QHash<QString, qsizetype> otherRanks_;
    std::unique_ptr<Regex::Searcher> others_;
    Candidate word_;
    Candidate other_;
    qsizetype end_ = none;
};

bool matchesSomething(const CustomLanguage& d) {
    for (const std::optional<QString>& delimiter : {d.lineComment, d.blockCommentStart, d.blockCommentEnd})
        if (delimiter && delimiter->isEmpty())
            return false;
    for (const QString& keyword : d.keywords)
        if (keyword.isEmpty())
            return false;
    return true;
}
} // namespace

QList<SyntaxSpan> CustomSpans::asWritten(const CustomLanguage& definition, const QString& text) {
    const SyntaxGrammar::Expression built = SyntaxGrammar::expression(definition);
    Regex::Options options;
    options.caseInsensitive = definition.caseInsensitive.value_or(false);
    options.timeLimit = Regex::searchTimeLimit(text.size());
    const Result<Regex> regex = Regex::compile(built.pattern, options);
    if (!regex.ok())
        return {};
    QList<SyntaxSpan> spans;
    for (const Regex::Match& match : regex->matches(text)) {
        for (qsizetype group = 1; group <= built.kinds.size(); ++group) {
            if (match.participated(int(group))) {
                spans.append({match.range(), built.kinds[group - 1]});
                break;
            }
        }
    }
    return spans;
}

QList<SyntaxSpan> CustomSpans::of(const CustomLanguage& definition, const QString& text) {
    if (!matchesSomething(definition))
        return asWritten(definition, text);
    const SyntaxGrammar::Expression built = SyntaxGrammar::expression(definition);
    const bool caseInsensitive = definition.caseInsensitive.value_or(false);
    const int timeLimit = Regex::searchTimeLimit(text.size());
    Regex::Options options;
    options.caseInsensitive = caseInsensitive;
    auto compiled = [&](const QString& pattern) { return Regex::compile(pattern, options); };

    // The alternatives in the expression's order; the kinds come from the expression itself.
    std::vector<std::unique_ptr<Alternative>> alternatives;
    qsizetype entry = 0;
    auto delimited = [&](const QString& delimiter) -> bool {
        Result<Regex> start = compiled(Regex::escapedPattern(delimiter));
        Result<Regex> whole = compiled(built.alternatives[entry]);
        if (!start || !whole)
            return false;
        alternatives.push_back(std::make_unique<SearchedAlternative>(start.value(), whole.value(), text, timeLimit));
        ++entry;
        return true;
    };
    if (definition.blockCommentStart && definition.blockCommentEnd && !delimited(*definition.blockCommentStart))
        return {};
    if (definition.lineComment && !delimited(*definition.lineComment))
        return {};
    alternatives.push_back(std::make_unique<StringAlternative>(text));
    ++entry;
    if (!definition.keywords.isEmpty()) {
        std::unique_ptr<KeywordAlternative> keywords =
            KeywordAlternative::make(definition.keywords, caseInsensitive, text, timeLimit);
        if (!keywords)
            return {};
        alternatives.push_back(std::move(keywords));
        ++entry;
    }
    Result<Regex> number = compiled(built.alternatives[entry]);
    if (!number)
        return {};
    alternatives.push_back(std::make_unique<SearchedAlternative>(number.value(), std::nullopt, text, timeLimit));

    // Leftmost match first; at one position the earlier alternative. Each alternative's next
    // start stays valid until the text before it is consumed.
    constexpr qsizetype notSearched = -2;
    std::vector<qsizetype> starts(alternatives.size(), notSearched);
    QList<SyntaxSpan> spans;
    qsizetype position = 0;
    while (true) {
        qsizetype winner = none;
        for (size_t k = 0; k < alternatives.size(); ++k) {
            if (starts[k] == notSearched || (starts[k] != none && starts[k] < position))
                starts[k] = alternatives[k]->find(position);
            if (starts[k] != none && (winner == none || starts[k] < starts[size_t(winner)]))
                winner = qsizetype(k);
        }
        if (winner == none)
            break;
        const qsizetype start = starts[size_t(winner)];
        // Every alternative takes at least one character; the guard keeps the loop finite whatever happens.
        const qsizetype end = std::max(alternatives[size_t(winner)]->matchEnd(start), start + 1);
        spans.append({{start, end - start}, built.kinds[winner]});
        position = end;
    }
    return spans;
}
