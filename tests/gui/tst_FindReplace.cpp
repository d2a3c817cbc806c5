/*
 * Checks searching, replacing and the panel's memory of its last find by comparing the selection,
 * status message, focus and text of an opened window. Typically a test writes its text to file.txt
 * and opens it with openText, fills the panel with setQuery, places the caret with select, then
 * clicks a button or presses Return and reads the result through selection and dump. Ranges are
 * compared as "location+length": "4+3" is three characters from offset 4, "4+0" a bare caret.
 * Where a test sets both query and caret, the query comes first, because opening the panel reads
 * the selection and a pause in typing starts a search that can move it.
 */
#include "DocumentFixture.h"

#include "main/ElidedLabel.h"
#include "text/SearchPattern.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

// The find panel of a document window driven as a user drives it: the query typed into the find
// field, Return and the panel's buttons pressed, the menu commands invoked on the window.
class FindReplace : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around every data row, so a row starts with a new fixture and
    // inherits no panel state or remembered search from the row before.
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void find_data();
    void find();
    void repeatedFinds_data();
    void repeatedFinds();
    void toggledOptionMakesFreshFind_data();
    void toggledOptionMakesFreshFind();
    void refusals_data();
    void refusals();
    void replace_data();
    void replace();
    void replaceAllIsOneUndoStep_data();
    void replaceAllIsOneUndoStep();
    void showSearchTakesSingleLineSelection_data();
    void showSearchTakesSingleLineSelection();
    void emptyQueryOpensPanel();
    void searchesAfterAPauseInTyping();

private:
    // The text goes through a real file encoded as UTF-8, so the window starts with an unmodified
    // document; replaceAllIsOneUndoStep relies on that when undo has to lead back to a window that
    // is not dirty.
    EditorWindow* openText(const QString& text) {
        const QString path = fixture->path(QStringLiteral("file.txt"));
        DocumentFixture::write(path, text.toUtf8());
        EditorWindow* window = fixture->open(path);
        window->page()->show();
        return window;
    }
    // The first setPosition drops any old selection by moving both ends; the second moves only the
    // caret. Equal arguments therefore give a bare caret, and a position below the anchor would
    // give a backward selection.
    static void select(EditorWindow* window, int anchor, int position) {
        QTextCursor cursor = window->codeView()->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        window->codeView()->setTextCursor(cursor);
    }
    // Reports the range from its lower end whichever way it was selected, so the side the caret is
    // on is lost here; find() compares the caret position separately for that reason.
    static TextRange selection(EditorWindow* window) {
        const QTextCursor cursor = window->codeView()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }
    static QString dump(TextRange range) {
        return QStringLiteral("%1+%2").arg(range.location).arg(range.length);
    }
    // The title is compared whole, which keeps "Replace" from pressing "Replace All".
    static void click(EditorWindow* window, const QString& title) {
        for (QPushButton* button : window->findBar()->findChildren<QPushButton*>()) {
            if (button->text() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // QFAIL returns from this helper only. The calling test is marked as failed but carries on
        // with its next line, so a missing button may be followed by further messages.
        QFAIL(qPrintable("no button " + title));
    }
    // Opens the panel and types the query as the user would; the options are set by clicking.
    static void setQuery(EditorWindow* window, const QString& query, bool regex, bool matchCase = false) {
        // With a selection inside one line, showSearch fills the field with it and unticks the
        // regex box. That is why the field is cleared after this call and the boxes are looked at
        // last.
        window->showSearch();
        window->findBar()->query()->clear();
        QTest::keyClicks(window->findBar()->query(), query);
        // A click toggles, so the box is clicked only when its state differs from the wanted one;
        // this lets a test call setQuery twice, as refusals does.
        if (window->findBar()->regexBox()->isChecked() != regex)
            QTest::mouseClick(window->findBar()->regexBox(), Qt::LeftButton);
        if (window->findBar()->caseBox()->isChecked() != matchCase)
            QTest::mouseClick(window->findBar()->caseBox(), Qt::LeftButton);
    }
    // Return is sent straight to the query field even when the previous find gave the focus to the
    // text, so repeated calls need no refocusing.
    static void findNextByReturn(EditorWindow* window) { QTest::keyClick(window->findBar()->query(), Qt::Key_Return); }

    std::unique_ptr<DocumentFixture> fixture;
};

// The caret column is the offset where the search begins and "found" the expected range as dump
// writes it.
void FindReplace::find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("found");

    // The matches stand at 0, 3 and 6. From caret 1 the one at 0 has already begun, so the next is
    // at 3.
    QTest::newRow("next from the middle") << "ab ab ab"
                                          << "ab" << false << false << 1 << true << "3+2";
    // Offset 8 is the end of the text, so nothing follows and the search starts over at 0.
    QTest::newRow("next after the last match wraps to the first")
        << "ab ab ab"
        << "ab" << false << false << 8 << true << "0+2";
    // Caret 5 is the end of the match covering 3 to 5: going backwards, a match that ends exactly
    // at the caret still counts.
    QTest::newRow("previous from the middle") << "ab ab ab"
                                              << "ab" << false << false << 5 << false << "3+2";
    QTest::newRow("previous before the first match wraps to the last")
        << "ab ab ab"
        << "ab" << false << false << 0 << false << "6+2";
    // Both rows with this text search for a.b. Taken literally it skips axb and matches at 4; as
    // an expression it matches axb at 0.
    QTest::newRow("literal dot is only a dot") << "axb a.b"
                                               << "a.b" << false << false << 0 << true << "4+3";
    QTest::newRow("regex dot is any character") << "axb a.b"
                                                << "a.b" << true << false << 0 << true << "0+3";
    // As an expression this query would be refused, as the rows of refusals_data show; as a
    // literal it needs no escaping by the user.
    QTest::newRow("literal parenthesis") << "f(x)"
                                         << "(" << false << false << 0 << true << "1+1";
    QTest::newRow("case ignored unless asked") << "AB ab"
                                               << "ab" << false << false << 0 << true << "0+2";
    QTest::newRow("match case") << "AB ab"
                                << "ab" << false << true << 0 << true << "3+2";
}

void FindReplace::find() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, regex);
    QFETCH(bool, matchCase);
    QFETCH(int, caret);
    QFETCH(bool, forward);
    QFETCH(QString, found);
    EditorWindow* window = openText(text);
    setQuery(window, query, regex, matchCase);
    // Placed after the query is typed, so the search starts from the row's caret whatever opening
    // and filling the panel did to the selection.
    select(window, caret, caret);
    if (forward)
        click(window, QStringLiteral("Next"));
    else
        click(window, QStringLiteral("Previous"));
    QCOMPARE(dump(selection(window)), found);
    // The caret sits at the end of the match for both directions, so after Previous it is not at
    // the match's start.
    QCOMPARE(window->codeView()->textCursor().position(), selection(window).end());
    QCOMPARE(window->findBar()->lastSearchRange(), selection(window));
    // The key joins the query, the match-case flag and the regex flag: "ab" with both off gives
    // "ab|0|0", and a.b as an expression gives "a.b|0|1". A change in any of the three makes a
    // different key, and so a fresh find.
    QCOMPARE(window->findBar()->lastSearchKey(), query + (matchCase ? "|1|" : "|0|") + (regex ? "1" : "0"));
    QCOMPARE(window->page()->focusWidget(), window->codeView());
}

void FindReplace::repeatedFinds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QStringList>("steps");

    // The line starts are at 0, 4 and 8. The first find accepts the empty match at the caret; with
    // the same key, later ones must pass the empty match they stand on, or the search would stay
    // at 0 for good. After 8 it wraps.
    QTest::newRow("line starts step and wrap") << "one\ntwo\nsix"
                                               << "(?m)^" << true << QStringList{"0+0", "4+0", "8+0", "0+0"};
    // With no other match to go to, the wrap leads back to offset 4, and this counts as a find
    // rather than as "No match found".
    QTest::newRow("a single match is found again") << "one x two"
                                                   << "x" << false << QStringList{"4+1", "4+1", "4+1"};
    // There is no x in the text, so x* matches emptily at 0, 1 and also 2, the end of the text,
    // before it wraps.
    QTest::newRow("empty matches between characters")
        << "ab"
        << "x*" << true << QStringList{"0+0", "1+0", "2+0", "0+0"};
}

void FindReplace::repeatedFinds() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, regex);
    QFETCH(QStringList, steps);
    EditorWindow* window = openText(text);
    setQuery(window, query, regex);
    for (const QString& step : steps) {
        findNextByReturn(window);
        QCOMPARE(dump(selection(window)), step);
        // The position shown in the status bar tells a successful step from a refusal, which would
        // put its message there instead.
        QVERIFY(window->status()->text().startsWith(QStringLiteral("Line ")));
    }
}

void FindReplace::toggledOptionMakesFreshFind_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // An empty match at the selection is found again: the changed key ends the repeated find.
    QTest::newRow("empty match not skipped") << "one\ntwo"
                                             << "(?m)^" << true << "0+0"
                                             << "0+0";
    // A non-empty match at the selection is still passed, as it ends where the search begins.
    QTest::newRow("non-empty match still passed") << "ab ab"
                                                  << "ab" << false << "0+2"
                                                  << "3+2";
}

// Both searches use the same text and query, and the texts are in lower case, so turning on match
// case alters the key without altering which matches exist. What differs in the second result is
// due to the fresh find alone.
void FindReplace::toggledOptionMakesFreshFind() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, regex);
    QFETCH(QString, first);
    QFETCH(QString, second);
    EditorWindow* window = openText(text);
    setQuery(window, query, regex);
    findNextByReturn(window);
    QCOMPARE(dump(selection(window)), first);
    QTest::mouseClick(window->findBar()->caseBox(), Qt::LeftButton);
    findNextByReturn(window);
    QCOMPARE(dump(selection(window)), second);
    QCOMPARE(window->findBar()->lastSearchKey(), query + "|1|" + (regex ? "1" : "0"));
}

void FindReplace::refusals_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");

    // Three kinds of refusal for each of four buttons, twelve rows: finding and replacing must
    // refuse in the same words.
    for (const char* button : {"Next", "Previous", "Replace", "Replace All"}) {
        QTest::addRow("invalid expression, %s", button)
            << "(" << true << button << "Invalid regular expression";
        QTest::addRow("no match, %s", button) << "zzz" << false << button << "No match found";
        // Backtracks without end on the run of a's unless stopped.
        QTest::addRow("too complex, %s", button)
            << "(a+)+$" << true << button << "The regular expression is too complex";
    }
}

// Nothing is selected, replaced or remembered when the query is refused or matches nothing.
void FindReplace::refusals() {
    QFETCH(QString, query);
    QFETCH(bool, regex);
    QFETCH(QString, button);
    QFETCH(QString, message);
    // The b after the thirty a's keeps $ from matching there, so (a+)+ tries the many ways of
    // splitting the run into groups, roughly doubling with each further a, before it could give
    // up.
    const QString text = QStringLiteral("abc (abc) ") + QString(30, u'a') + QStringLiteral("b");
    EditorWindow* window = openText(text);
    // A successful find comes first so that there is something to lose: the selection is 0+3 and
    // the key "abc|0|0". Without it the checks below would compare empty values and could not show
    // that the refused search left them alone.
    setQuery(window, QStringLiteral("abc"), false);
    findNextByReturn(window);
    const TextRange before = selection(window);
    const QString key = window->findBar()->lastSearchKey();
    setQuery(window, query, regex);
    // An X occurs nowhere in the text, so a replacement made despite the refusal would show in the
    // text comparison.
    window->findBar()->replacement()->setText(QStringLiteral("X"));
    click(window, button);
    QCOMPARE(window->status()->text(), message);
    QCOMPARE(window->codeView()->text(), text);
    QCOMPARE(selection(window), before);
    QCOMPARE(window->findBar()->lastSearchKey(), key);
    QCOMPARE(window->findBar()->lastSearchRange(), before);
}

// anchor and position give the selection before the button is pressed, caret the bare caret
// expected afterwards. An empty message means that the status is not compared.
void FindReplace::replace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("replacementTemplate");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("message");

    // The selection from 2 to 11 is exactly the match key=value, so it is replaced in place. The
    // new text value=key is as long as the old, which leaves the caret at 2 + 9 = 11.
    QTest::newRow("groups swapped in the selected match")
        << "a key=value"
        << R"((\w+)=(\w+))" << true << "$2=$1" << 2 << 11 << "Replace"
        << "a value=key" << 11 << "";
    // Templates are expanded only for expressions. Here $2 goes in as two plain characters, and
    // the caret ends at 1 + 2 = 3.
    QTest::newRow("literal query keeps a dollar and a digit") << "a-b"
                                                              << "-" << false << "$2" << 1 << 2 << "Replace"
                                                              << "a$2b" << 3 << "";
    QTest::newRow("escaped dollar in a template") << "a-b"
                                                  << "-" << true << R"(\$1)" << 0 << 0 << "Replace"
                                                  << "a$1b" << 3 << "";
    // The selected x alone does not match x\d, so the search begins at the selection's start, 3,
    // and takes x2. Beginning at its end, 4, would have skipped to x3.
    QTest::newRow("selection that is no match: next match at or after its start")
        << "x1 x2 x3"
        << R"(x\d)" << true << "Y" << 3 << 4 << "Replace"
        << "x1 Y x3" << 4 << "";
    // Nothing matches from offset 7 on, so the replacement wraps to x1 at 0 and leaves the caret
    // after the one-character Y.
    QTest::newRow("no match after the selection: the first match")
        << "x1 x2 end"
        << R"(x\d)" << true << "Y" << 7 << 7 << "Replace"
        << "Y x2 end" << 1 << "";
    QTest::newRow("all, two matches") << "a b a"
                                      << "a" << false << "cc" << 0 << 0 << "Replace All"
                                      << "cc b cc" << 7 << "Replaced 2 matches";
    // The empty replacement deletes the b, which leaves "a " and the caret at its end, 2.
    QTest::newRow("all, one match keeps the plural") << "a b"
                                                     << "b" << false << "" << 0 << 0 << "Replace All"
                                                     << "a " << 2 << "Replaced 1 matches";
    // $1 and $2 are k1 and v1 for the first match, k2 and v2 for the second; groups are taken from
    // the match being replaced.
    QTest::newRow("all, each match expanded against the unchanged text")
        << "k1=v1\nk2=v2"
        << R"((\w+)=(\w+))" << true << "$2=$1" << 0 << 0 << "Replace All"
        << "v1=k1\nv2=k2" << 11 << "Replaced 2 matches";
    // The empty matches at 0 and 2 each receive two characters: 3 + 2 * 2 = 7, the caret at the
    // end.
    QTest::newRow("all, empty matches at line starts") << "a\nb"
                                                       << "(?m)^" << true << "> " << 0 << 0 << "Replace All"
                                                       << "> a\n> b" << 7 << "Replaced 2 matches";
}

void FindReplace::replace() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(bool, regex);
    QFETCH(QString, replacementTemplate);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, button);
    QFETCH(QString, replaced);
    QFETCH(int, caret);
    QFETCH(QString, message);
    EditorWindow* window = openText(text);
    setQuery(window, query, regex);
    // Typed key by key, so the dollar and backslash of a template reach the field as a user would
    // enter them.
    QTest::keyClicks(window->findBar()->replacement(), replacementTemplate);
    // Must follow setQuery: the button has to act on this selection, not on one moved by opening
    // the panel or typing in it.
    select(window, anchor, position);
    click(window, button);
    QCOMPARE(window->codeView()->text(), replaced);
    QCOMPARE(dump(selection(window)), QStringLiteral("%1+0").arg(caret));
    if (!message.isEmpty())
        QCOMPARE(window->status()->text(), message);
    QVERIFY(window->dirty());
}

// Sparse matches are replaced where they stand and dense ones by the whole new text: either way
// the view and the document agree, the caret ends at the end and one undo step takes it back.
void FindReplace::replaceAllIsOneUndoStep_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("replacementTemplate");
    QTest::addColumn<int>("count");

    // Three matches in each of the 50 copies and the a typed at the end make 151, against 101
    // lines.
    QTest::newRow("more matches than lines") << QStringLiteral("let a = 1;\nlet b = a + a;\n").repeated(50)
                                             << R"(\ba\b)" << "alpha" << 151;
    // One match in each of the 100 copies and the typed a make 101, against 301 lines.
    QTest::newRow("fewer matches than lines") << QStringLiteral("let a = 1;\nlet b = 2;\nlet c = 3;\n").repeated(100)
                                              << R"(\ba\b)" << "alpha" << 101;
    // The match runs from the digit over the line break to the b, and the template has no break,
    // so each replacement joins two lines. The typed a does not match, which leaves 100.
    QTest::newRow("sparse matches across line breaks, groups expanded")
        << QStringLiteral("let a = 1;\nlet b = 2;\nlet c = 3;\n").repeated(100) << R"((\d);\nlet b)" << "$1; let B" << 100;
    // $0 is the whole match, here x with its line break, so every replacement adds a line and
    // shifts the ones below it.
    QTest::newRow("sparse matches that add lines") << QStringLiteral("x\n\n\n\n").repeated(100) << R"(x\n)" << "$0$0" << 100;
}

void FindReplace::replaceAllIsOneUndoStep() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QString, replacementTemplate);
    QFETCH(int, count);
    EditorWindow* window = openText(text);
    // An undo step of its own before the replacement. If Replace All were merged with it, or split
    // into several steps, the first undo below would not stop at text + "a".
    typeAtEnd(window, QStringLiteral("a"));
    setQuery(window, query, true);
    QTest::keyClicks(window->findBar()->replacement(), replacementTemplate);
    // Moves the caret away from the end, where typing left it, so that finding it there afterwards
    // shows that the replacement put it there.
    window->codeView()->moveCursor(QTextCursor::Start);
    click(window, QStringLiteral("Replace All"));
    QCOMPARE(window->status()->text(), QStringLiteral("Replaced %1 matches").arg(count));
    // The expected text comes from the search pattern itself, with the same query, regex on and
    // match case off. The test thus checks how the result reaches the view and the document, not
    // how a template is expanded.
    const QString replaced = SearchPattern::make(query, true, false)->replacedAll(text + "a", replacementTemplate).value();
    QCOMPARE(window->codeView()->text(), replaced);
    QCOMPARE(window->text(), replaced);
    QCOMPARE(dump(selection(window)), QStringLiteral("%1+0").arg(replaced.size()));
    QTest::keyClick(window->codeView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->codeView()->text(), text + "a");
    QCOMPARE(window->text(), text + "a");
    // The second undo removes the typed a and must arrive at the text as it was saved, so the
    // window is no longer dirty.
    QTest::keyClick(window->codeView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->codeView()->text(), text);
    QVERIFY(!window->dirty());
}

void FindReplace::showSearchTakesSingleLineSelection_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("regex");

    // Offsets 4 to 7 hold b.c. The regex box goes off with it, or the dot would match any
    // character. In the next row 0 to 9 crosses the line break at 7, so the query stays.
    QTest::newRow("one word fills the query as a literal") << 4 << 7 << "b.c" << false;
    QTest::newRow("two lines leave the query") << 0 << 9 << "x+" << true;
    QTest::newRow("no selection leaves the query") << 5 << 5 << "x+" << true;
}

void FindReplace::showSearchTakesSingleLineSelection() {
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, query);
    QFETCH(bool, regex);
    EditorWindow* window = openText(QStringLiteral("one b.c\ntwo"));
    // Leaves an old query with regex on, so that a kept query and a replaced one can be told apart
    // in both the field and the box.
    setQuery(window, QStringLiteral("x+"), true);
    window->hideSearch();
    QVERIFY(window->findBar()->isHidden());
    QCOMPARE(window->page()->focusWidget(), window->codeView());
    select(window, anchor, position);
    window->showSearch();
    QVERIFY(!window->findBar()->isHidden());
    QCOMPARE(window->findBar()->query()->text(), query);
    QCOMPARE(window->findBar()->regexBox()->isChecked(), regex);
    // The query is selected as a whole, so that typing replaces it at once.
    QCOMPARE(window->findBar()->query()->selectedText(), query);
    QCOMPARE(window->page()->focusWidget(), window->findBar()->query());
}

// Without a query findNext has nothing to look for, so it shows the panel with the focus in the
// empty field. The caret stays at 1 and no key is remembered.
void FindReplace::emptyQueryOpensPanel() {
    EditorWindow* window = openText(QStringLiteral("abc"));
    select(window, 1, 1);
    QVERIFY(window->findBar()->isHidden());
    window->findNext();
    QVERIFY(!window->findBar()->isHidden());
    QCOMPARE(window->page()->focusWidget(), window->findBar()->query());
    QCOMPARE(dump(selection(window)), QStringLiteral("1+0"));
    QVERIFY(window->findBar()->lastSearchKey().isEmpty());
}

void FindReplace::searchesAfterAPauseInTyping() {
    EditorWindow* window = openText("one two\nthree two\ntwofold\nTWO\n");
    window->showSearch();
    QTest::keyClicks(window->findBar()->query(), "tw");
    QCOMPARE(dump(selection(window)), QStringLiteral("0+0")); // not before the pause
    // The search starts by itself once typing has paused, so the result is polled for. Unlike
    // Return or a button, it leaves the focus in the field.
    QTRY_COMPARE(dump(selection(window)), QStringLiteral("4+2"));
    QCOMPARE(window->page()->focusWidget(), window->findBar()->query());

    // Typing on keeps the match found so far while it still matches; the field keeps the keys.
    QTest::keyClicks(window->findBar()->query(), "o");
    // The longer query is searched from the start of the current match, 4, and not from its end,
    // which would have gone on to the two at 14.
    QTRY_COMPARE(dump(selection(window)), QStringLiteral("4+3"));
    QCOMPARE(window->page()->focusWidget(), window->findBar()->query());
    QCOMPARE(window->findBar()->query()->text(), QStringLiteral("two"));

    // Return goes on from there as a repeated find, and gives the text the focus as before.
    findNextByReturn(window);
    QCOMPARE(dump(selection(window)), QStringLiteral("14+3"));
    QCOMPARE(window->page()->focusWidget(), window->codeView());

    // A query that matches nothing says so and leaves the selection; a deleted query does nothing.
    window->showSearch();
    // showSearch took the selected "two" as the query and selected it in the field. End drops that
    // selection, so the x is added to make "twox" instead of replacing the query.
    QTest::keyClick(window->findBar()->query(), Qt::Key_End);
    QTest::keyClicks(window->findBar()->query(), "x");
    QTRY_COMPARE(window->status()->text(), QStringLiteral("No match found"));
    QCOMPARE(dump(selection(window)), QStringLiteral("14+3"));
    window->findBar()->query()->selectAll();
    QTest::keyClick(window->findBar()->query(), Qt::Key_Backspace);
    // That nothing happens cannot be polled for, so the test waits twice the typing pause, long
    // enough for a search to have started.
    QTest::qWait(FindBar::typingPauseMs * 2);
    QCOMPARE(dump(selection(window)), QStringLiteral("14+3"));
    QVERIFY(!window->findBar()->isHidden());
    QCOMPARE(window->page()->focusWidget(), window->findBar()->query());
}

QTEST_MAIN(FindReplace)
#include "tst_FindReplace.moc"
