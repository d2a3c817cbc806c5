/*
 * Turns a line or a symbol into a text range and selects it in the text view. The three commands
 * leave the folded preview first, because it hides the view they act on, then take the range from
 * the document's line index or from the symbols found in its text and pass it to reveal(). Lines
 * count from 0 in the index and from 1 in the dialogs.
 */
#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "platform/widgets/Dialogs.h"
#include "structure/CodeStructure.h"
#include "text/LineNumberInput.h"


void EditorWindow::reveal(TextRange range) {
    codeView_->select(range);
    codeView_->setFocus();
}

void EditorWindow::selectLine() {
    unfold();
    const LineIndex& index = document_.lineIndex();
    const qsizetype line = index.line(codeView_->selection().location);
    // In "ab\ncd" the starts are 0 and 3: a caret on the first line gives {0, 3}, on the second
    // {3, 2}.
    const qsizetype start = index.starts[line];
    // The line's own line feed is part of it; the last line runs to the end of the text.
    const qsizetype end = line + 1 < index.lineCount() ? index.starts[line + 1] : text().size();
    reveal({start, end - start});
}

void EditorWindow::goToLine() {
    unfold();
    const qsizetype count = document_.lineIndex().lineCount();
    const qsizetype current = document_.lineIndex().line(codeView_->selection().location);
    Dialogs::TextInput input;
    input.message = QStringLiteral("Go to Line");
    input.informative = QStringLiteral("Enter a line from 1 to %1.").arg(count);
    input.text = QString::number(current + 1);
    input.buttons = {QStringLiteral("Go"), QStringLiteral("Cancel")};
    const std::optional<QString> answer = dialogs().runTextInput(input, page_);
    if (!answer)
        return;
    // Input that is not a line number, or names no line, closes the dialog and changes nothing.
    const std::optional<qint64> line = LineNumberInput::parse(*answer);
    const LineIndex& index = document_.lineIndex();
    if (!line || *line < 1 || *line > index.lineCount())
        return;
    reveal({index.starts[*line - 1], 0});
}

void EditorWindow::navigateSymbols() {
    unfold();
    const QList<CodeSymbol> symbols = CodeStructure::symbols(text(), language());
    if (symbols.isEmpty()) {
        updateStatus(QStringLiteral("No symbols found"));
        return;
    }
    const LineIndex& index = document_.lineIndex();
    Dialogs::Choice choice;
    choice.message = QStringLiteral("Go to Symbol");
    choice.informative = QStringLiteral("Choose a function, type, or heading.");
    choice.items.reserve(symbols.size());
    // Rows follow the order of symbols, so the chosen row serves as the index into that list
    // below.
    for (const CodeSymbol& symbol : symbols)
        choice.items.append(QString::number(index.line(symbol.range.location) + 1) + QStringLiteral(": ") +
                            symbol.name);
    choice.buttons = {QStringLiteral("Go"), QStringLiteral("Cancel")};
    const std::optional<qsizetype> chosen = dialogs().runChoice(choice, page_);
    if (!chosen || *chosen < 0 || *chosen >= symbols.size())
        return;
    reveal(symbols[*chosen].range);
}
