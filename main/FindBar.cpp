#include "main/FindBar.h"

#include "document/Document.h"
#include "main/CodeView.h"
#include "text/SearchPattern.h"
#include "text/SearchStep.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

namespace {
QPushButton* button(const QString& title, QWidget* parent) {
    auto* result = new QPushButton(title, parent);
    result->setAutoDefault(false);
    return result;
}

QBoxLayout* row() {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

// Two rows: the query with Previous, Next, Match case, Regex and Done; the replacement with
// Replace and Replace All.
FindBar::FindBar(CodeView* view, const Document& document, QWidget* parent)
    : QWidget(parent), view_(view), document_(document) {
    setObjectName(QStringLiteral("findBar"));
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(10, 8, 10, 8);
    panel->setSpacing(5);

    query_ = new QLineEdit(this);
    query_->setPlaceholderText(QStringLiteral("Find"));
    connect(query_, &QLineEdit::returnPressed, this, [this] { find(true); });
    typingSearch_ = new QTimer(this);
    typingSearch_->setSingleShot(true);
    typingSearch_->setInterval(typingPauseMs);
    connect(typingSearch_, &QTimer::timeout, this, [this] { find(true, true); });
    // Only what the user types starts it; filling the field from the selection does not.
    connect(query_, &QLineEdit::textEdited, typingSearch_, qOverload<>(&QTimer::start));
    caseBox_ = new QCheckBox(QStringLiteral("Match case"), this);
    regexBox_ = new QCheckBox(QStringLiteral("Regex"), this);
    QBoxLayout* first = row();
    first->addWidget(query_, 1);
    QPushButton* previous = button(QStringLiteral("Previous"), this);
    connect(previous, &QPushButton::clicked, this, [this] { find(false); });
    first->addWidget(previous);
    QPushButton* next = button(QStringLiteral("Next"), this);
    connect(next, &QPushButton::clicked, this, [this] { find(true); });
    first->addWidget(next);
    first->addWidget(caseBox_);
    first->addWidget(regexBox_);
    QPushButton* done = button(QStringLiteral("Done"), this);
    connect(done, &QPushButton::clicked, this, &FindBar::dismiss);
    first->addWidget(done);
    panel->addLayout(first);

    replacement_ = new QLineEdit(this);
    replacement_->setPlaceholderText(QStringLiteral("Replace with"));
    QBoxLayout* second = row();
    second->addWidget(replacement_, 1);
    QPushButton* replace = button(QStringLiteral("Replace"), this);
    connect(replace, &QPushButton::clicked, this, &FindBar::replaceOne);
    second->addWidget(replace);
    QPushButton* replaceEverything = button(QStringLiteral("Replace All"), this);
    connect(replaceEverything, &QPushButton::clicked, this, &FindBar::replaceAll);
    second->addWidget(replaceEverything);
    panel->addLayout(second);
}

void FindBar::open() {
    const TextRange selection = view_->selection();
    if (selection.length > 0) {
        const QString selected = document_.text().mid(selection.location, selection.length);
        if (!selected.contains(QLatin1Char('\n'))) {
            // A line edit silently cuts text longer than its limit; the query must be the whole selection.
            if (selected.size() > query_->maxLength())
                query_->setMaxLength(int(selected.size()));
            query_->setText(selected);
            regexBox_->setChecked(false);
        }
    }
    show();
    query_->setFocus();
    query_->selectAll();
}

void FindBar::dismiss() {
    typingSearch_->stop();
    hide();
    view_->setFocus();
}

FindBar::Asked FindBar::asked() const {
    return {query_->text(), caseBox_->isChecked(), regexBox_->isChecked(), replacement_->text()};
}

std::optional<SearchPattern> FindBar::pattern(const Asked& asked) {
    if (asked.query.isEmpty()) {
        open();
        return std::nullopt;
    }
    Result<SearchPattern> made = SearchPattern::make(asked.query, asked.regex, asked.matchCase);
    if (!made.ok()) {
        emit message(made.error().description);
        return std::nullopt;
    }
    return std::move(made.value());
}

void FindBar::reveal(TextRange range) {
    view_->select(range);
    view_->setFocus();
}

// Every find searches the whole text afresh; nothing is kept between finds but the key and range.
void FindBar::find(bool forward, bool typing) {
    typingSearch_->stop();
    // Behind a replacement or a selection still waiting for the load, the search would start
    // from a text or a selection that is not yet the view's.
    if (view_->waiting()) {
        view_->whenLoaded([this, forward, typing, asked = asked()] { findAsked(forward, typing, asked); });
        return;
    }
    findAsked(forward, typing, asked());
}

void FindBar::findAsked(bool forward, bool typing, const Asked& asked) {
    emit searching();
    // Emptying the field while typing leaves everything as it is; the bar is already open.
    if (typing && asked.query.isEmpty())
        return;
    const std::optional<SearchPattern> compiled = pattern(asked);
    if (!compiled)
        return;
    TextRange selection = view_->selection();
    const QString key = SearchStep::key(asked.query, asked.matchCase, asked.regex);
    const std::optional<QList<Regex::Match>> searched = matchesIn(*compiled, document_.text());
    if (!searched) {
        QApplication::beep();
        return;
    }
    const QList<Regex::Match>& matches = *searched;
    const bool repeated = !typing && key == lastSearchKey_ && lastSearchRange_ == selection;
    // While the query is typed, a match that starts where the selection starts is the one wanted:
    // typing on extends the match found so far instead of jumping past it.
    if (typing)
        selection.length = 0;
    const qsizetype found = SearchStep::found(matches, selection, forward, repeated);
    if (found < 0) {
        emit message(QStringLiteral("No match found"));
        // Half a word often matches nothing yet; only a deliberate search beeps.
        if (!typing)
            QApplication::beep();
        return;
    }
    const TextRange range = matches[found].range();
    lastSearchKey_ = key;
    lastSearchRange_ = range;
    if (typing)
        view_->select(range);
    else
        reveal(range);
    // The same range found again leaves the selection as it was; an earlier message must still go.
    emit message(QString());
}

std::optional<QList<Regex::Match>> FindBar::matchesIn(const SearchPattern& compiled, const QString& text) {
    Result<QList<Regex::Match>> searched = compiled.matches(text);
    if (!searched) {
        emit message(searched.error().description);
        return std::nullopt;
    }
    return std::move(searched.value());
}

// A replacement edits the view, which must hold the whole text first: while a long file is still
// loading, it waits for the load.
void FindBar::replaceOne() {
    view_->whenLoaded([this, asked = asked()] { replaceOneAsked(asked); });
}

void FindBar::replaceOneAsked(const Asked& asked) {
    emit searching();
    const std::optional<SearchPattern> compiled = pattern(asked);
    if (!compiled)
        return;
    const QString current = document_.text();
    const std::optional<QList<Regex::Match>> searched = matchesIn(*compiled, current);
    if (!searched)
        return;
    const QList<Regex::Match>& matches = *searched;
    const qsizetype target = SearchStep::replaceTarget(matches, view_->selection());
    if (target < 0) {
        emit message(QStringLiteral("No match found"));
        return;
    }
    const TextRange range = matches[target].range();
    const QString inserted = compiled->replacement(current, matches[target], asked.replacement);
    QTextCursor cursor = view_->textCursor();
    cursor.beginEditBlock();
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    cursor.endEditBlock();
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
    view_->setFocus();
}

// The new text is built in one copy and put in place of the whole text as one edit: the view,
// the undo history and the highlighting see one change however many matches there are.
void FindBar::replaceAll() {
    view_->whenLoaded([this, asked = asked()] { replaceAllAsked(asked); });
}

void FindBar::replaceAllAsked(const Asked& asked) {
    emit searching();
    const std::optional<SearchPattern> compiled = pattern(asked);
    if (!compiled)
        return;
    // A search cut short leaves the text as it was: replacing only the matches found so far
    // would look like a complete Replace All.
    const std::optional<QList<Regex::Match>> searched = matchesIn(*compiled, document_.text());
    if (!searched)
        return;
    const QList<Regex::Match>& matches = *searched;
    if (matches.isEmpty()) {
        emit message(QStringLiteral("No match found"));
        return;
    }
    // Qt pays for an edit by the lines it takes out and puts in: putting in the whole new text
    // of a 20 MB file takes seconds and its undo step hundreds of megabytes, even for one match.
    // Where the matches are sparser than the lines, each is replaced where it stands, last first;
    // inside one edit block that is still one change and one undo step. The replacements are
    // formed before the first edit, against the unchanged text, and the caret ends where the
    // whole new text would have put it.
    const bool inPlace = matches.size() <= std::max(64, view_->document()->blockCount() / 2);
    QTextCursor cursor = view_->textCursor();
    if (inPlace) {
        const QStringList replacements = compiled->replacements(document_.text(), matches, asked.replacement);
        cursor.beginEditBlock();
        for (qsizetype i = matches.size() - 1; i >= 0; --i) {
            const TextRange range = matches[i].range();
            cursor.setPosition(int(range.location));
            cursor.setPosition(int(range.location + range.length), QTextCursor::KeepAnchor);
            cursor.insertText(replacements[i]);
        }
        cursor.endEditBlock();
        cursor.movePosition(QTextCursor::End);
    } else {
        const QString replaced = compiled->replacedAll(document_.text(), matches, asked.replacement);
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(replaced);
        cursor.endEditBlock();
    }
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
    emit message(QStringLiteral("Replaced %1 matches").arg(matches.size()));
}
