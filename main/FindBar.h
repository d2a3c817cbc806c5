#pragma once

#include "platform/Regex.h"
#include "platform/TextRange.h"

#include <QString>
#include <QWidget>
#include <optional>

class CodeView;
class Document;
class QCheckBox;
class QLineEdit;
class QTimer;
struct SearchPattern;

// The find panel under the text: the query and the replacement, Match case and Regex, and the
// search that runs after a pause in typing into the query. It searches the document's text and
// selects in the text view; what it has to say goes to the status line through message().
class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(CodeView* view, const Document& document, QWidget* parent = nullptr);

    QLineEdit* query() const { return query_; }
    QLineEdit* replacement() const { return replacement_; }
    QCheckBox* caseBox() const { return caseBox_; }
    QCheckBox* regexBox() const { return regexBox_; }

    // The query, options and range of the last match found: finding again with the same key
    // from that very selection moves on to the next match.
    const QString& lastSearchKey() const { return lastSearchKey_; }
    const std::optional<TextRange>& lastSearchRange() const { return lastSearchRange_; }
    // The text changed; the range found last no longer says where a match is.
    void forgetLastMatch() { lastSearchRange_.reset(); }

    // Shows the bar with the query selected; a one-line selection becomes the query.
    void open();
    // Hides the bar and gives the text view the focus.
    void dismiss();
    // `typing`: the search after a pause in typing into the query, which keeps the match under
    // the selection while it still matches and leaves the keyboard focus where it is.
    void find(bool forward, bool typing = false);
    void replaceOne();
    // The new text is put in place of the whole text as one edit.
    void replaceAll();

    // The find field searches this long after the last keystroke typed into it.
    static constexpr int typingPauseMs = 300;

signals:
    // Before every search and replacement: nothing is searched behind the folded preview.
    void searching();
    // A line for the status line in place of the position; empty restores the position.
    void message(const QString& text);

private:
    // What the bar holds when a search or replacement is asked for: one that waits for a loading
    // file runs with it, whatever is typed into the bar meanwhile.
    struct Asked {
        QString query;
        bool matchCase = false;
        bool regex = false;
        QString replacement;
    };
    Asked asked() const;
    void findAsked(bool forward, bool typing, const Asked& asked);
    void replaceOneAsked(const Asked& asked);
    void replaceAllAsked(const Asked& asked);
    // The query compiled; none (after opening the bar or telling the error) when the query is
    // empty or not a valid expression.
    std::optional<SearchPattern> pattern(const Asked& asked);
    // The query's matches in `text`; none, after telling why in the status line, when the search
    // was cut short.
    std::optional<QList<Regex::Match>> matchesIn(const SearchPattern& compiled, const QString& text);
    // Selects the range, scrolls it into view and gives the text view the focus.
    void reveal(TextRange range);

    CodeView* view_;
    const Document& document_;
    QLineEdit* query_ = nullptr;
    QLineEdit* replacement_ = nullptr;
    QCheckBox* caseBox_ = nullptr;
    QCheckBox* regexBox_ = nullptr;
    QTimer* typingSearch_ = nullptr;
    std::optional<TextRange> lastSearchRange_;
    QString lastSearchKey_;
};
