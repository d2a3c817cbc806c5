#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "text/SearchPattern.h"
#include "text/SearchStep.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextCursor>
#include <QTimer>

namespace {
TextRange selectionOf(const QTextCursor& cursor) {
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}
} // namespace

void EditorWindow::showSearch() {
    unfold();
    const TextRange selection = selectionOf(editor->textCursor());
    if (selection.length > 0) {
        const QString selected = text().mid(selection.location, selection.length);
        if (!selected.contains(QLatin1Char('\n'))) {
            // A line edit silently cuts text longer than its limit; the query must be the whole selection.
            if (selected.size() > query->maxLength())
                query->setMaxLength(int(selected.size()));
            query->setText(selected);
            regexBox->setChecked(false);
        }
    }
    searchPanel->show();
    query->setFocus();
    query->selectAll();
}

void EditorWindow::hideSearch() {
    typingSearch_->stop();
    searchPanel->hide();
    editor->setFocus();
}

void EditorWindow::findNext() {
    find(true);
}

void EditorWindow::findPrevious() {
    find(false);
}

std::optional<SearchPattern> EditorWindow::pattern() {
    const QString text = query->text();
    if (text.isEmpty()) {
        showSearch();
        return std::nullopt;
    }
    Result<SearchPattern> made = SearchPattern::make(text, regexBox->isChecked(), caseBox->isChecked());
    if (!made.ok()) {
        updateStatus(made.error().description);
        return std::nullopt;
    }
    return std::move(made.value());
}

void EditorWindow::select(TextRange range) {
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

void EditorWindow::reveal(TextRange range) {
    select(range);
    editor->setFocus();
}

// Every find searches the whole text afresh; nothing is kept between finds but the key and range.
void EditorWindow::find(bool forward, bool typing) {
    typingSearch_->stop();
    unfold();
    // Emptying the field while typing leaves everything as it is; the panel is already open.
    if (typing && query->text().isEmpty())
        return;
    const std::optional<SearchPattern> compiled = pattern();
    if (!compiled)
        return;
    TextRange selection = selectionOf(editor->textCursor());
    const QString key = SearchStep::key(query->text(), caseBox->isChecked(), regexBox->isChecked());
    const Result<QList<Regex::Match>> searched = compiled->matches(text());
    if (!searched) {
        updateStatus(searched.error().description);
        QApplication::beep();
        return;
    }
    const QList<Regex::Match>& matches = searched.value();
    const bool repeated = !typing && key == lastSearchKey && lastSearchRange == selection;
    // While the query is typed, a match that starts where the selection starts is the one wanted:
    // typing on extends the match found so far instead of jumping past it.
    if (typing)
        selection.length = 0;
    const qsizetype found = SearchStep::found(matches, selection, forward, repeated);
    if (found < 0) {
        updateStatus(QStringLiteral("No match found"));
        // Half a word often matches nothing yet; only a deliberate search beeps.
        if (!typing)
            QApplication::beep();
        return;
    }
    const TextRange range = matches[found].range();
    lastSearchKey = key;
    lastSearchRange = range;
    if (typing)
        select(range);
    else
        reveal(range);
    // The same range found again leaves the selection as it was; an earlier message must still go.
    updateStatus();
}

void EditorWindow::replaceOne() {
    unfold();
    const std::optional<SearchPattern> compiled = pattern();
    if (!compiled)
        return;
    const QString current = text();
    const Result<QList<Regex::Match>> searched = compiled->matches(current);
    if (!searched) {
        updateStatus(searched.error().description);
        return;
    }
    const QList<Regex::Match>& matches = searched.value();
    const qsizetype target = SearchStep::replaceTarget(matches, selectionOf(editor->textCursor()));
    if (target < 0) {
        updateStatus(QStringLiteral("No match found"));
        return;
    }
    const TextRange range = matches[target].range();
    const QString inserted = compiled->replacement(current, matches[target], replacement->text());
    QTextCursor cursor = editor->textCursor();
    cursor.beginEditBlock();
    cursor.setPosition(int(range.location));
    cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    editor->setFocus();
}

// The new text is built in one copy and put in place of the whole text as one edit: the view,
// the undo history and the highlighting see one change however many matches there are.
void EditorWindow::replaceAll() {
    unfold();
    const std::optional<SearchPattern> compiled = pattern();
    if (!compiled)
        return;
    const QString current = text();
    // A search cut short leaves the text as it was: replacing only the matches found so far
    // would look like a complete Replace All.
    const Result<QList<Regex::Match>> searched = compiled->matches(current);
    if (!searched) {
        updateStatus(searched.error().description);
        return;
    }
    const QList<Regex::Match>& matches = searched.value();
    if (matches.isEmpty()) {
        updateStatus(QStringLiteral("No match found"));
        return;
    }
    const QString replaced = compiled->replacedAll(current, matches, replacement->text());
    QTextCursor cursor = editor->textCursor();
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(replaced);
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    updateStatus(QStringLiteral("Replaced %1 matches").arg(matches.size()));
}
