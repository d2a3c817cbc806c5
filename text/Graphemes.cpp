#include "text/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

namespace {

// Walks the cluster boundaries of a text from its start. Below U+0300 every character is a
// cluster of its own except CR LF, so plain text is walked without ICU; the break iterator is
// made only when a character that can join a cluster turns up, and it reads the text in place.
class Boundaries {
public:
    explicit Boundaries(QStringView text) : text_(text) {}
    ~Boundaries() {
        if (iterator_)
            utext_close(&utext_);
    }
    Boundaries(const Boundaries&) = delete;
    Boundaries& operator=(const Boundaries&) = delete;

    // The end of the next cluster, or -1 at the end of the text.
    qsizetype next() {
        if (at_ >= text_.size())
            return -1;
        qsizetype end = at_ + 1;
        if (text_[at_] == u'\r' && end < text_.size() && text_[end] == u'\n')
            ++end;
        if (!simple(at_) || (end < text_.size() && !simple(end)))
            end = following(at_);
        at_ = end;
        return end;
    }

private:
    bool simple(qsizetype i) const { return text_[i].unicode() < 0x300; }

    qsizetype following(qsizetype from) {
        if (!iterator_ && !failed_) {
            UErrorCode status = U_ZERO_ERROR;
            utext_openUChars(&utext_, reinterpret_cast<const UChar*>(text_.data()), text_.size(), &status);
            iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (iterator_)
                iterator_->setText(&utext_, status);
            if (U_FAILURE(status) || !iterator_) {
                if (iterator_)
                    utext_close(&utext_);
                iterator_.reset();
                failed_ = true;
            }
        }
        if (failed_) // without ICU's data: code points, a surrogate pair being one
            return from + (text_[from].isHighSurrogate() && from + 1 < text_.size() ? 2 : 1);
        const int32_t end = iterator_->following(int32_t(from));
        return end == icu::BreakIterator::DONE ? text_.size() : end;
    }

    QStringView text_;
    qsizetype at_ = 0;
    UText utext_ = UTEXT_INITIALIZER;
    std::unique_ptr<icu::BreakIterator> iterator_;
    bool failed_ = false;
};

} // namespace

qsizetype Graphemes::count(QStringView text, qsizetype limit) {
    Boundaries boundaries(text);
    qsizetype clusters = 0;
    while (clusters <= limit && boundaries.next() != -1)
        ++clusters;
    return clusters;
}

QString Graphemes::prefix(const QString& text, qsizetype n) {
    Boundaries boundaries(text);
    qsizetype end = 0;
    for (qsizetype clusters = 0; clusters < n; ++clusters) {
        const qsizetype next = boundaries.next();
        if (next == -1)
            break;
        end = next;
    }
    return text.left(end);
}
