/*
 * Folds the text of an opened window and checks the read-only view shown in its place, then that
 * leaving it brings back the editor with its text, caret and undo history. Tests open a text with
 * openText, put the caret on a line with placeCaret and call fold, with false for the region
 * around the caret and true for all regions; verifyEditing checks that the window is back in
 * editing. Regions are pairs of zero-based first and last lines, while the preview numbers its
 * lines from one. A fold asked for while colouring is pending may come later, so the long-text
 * test polls for it.
 */
#include "DocumentFixture.h"

#include "main/ElidedLabel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QPushButton>
#include <functional>
#include <map>

// The read-only folded preview of a real window: what it shows, the refusals, and every command
// that returns to the editable text first.
class TestFoldedPreview : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void foldCurrentBlock();
    void foldAllBlocks();
    void refusals_data();
    void refusals();
    void commandsLeaveThePreview_data();
    void commandsLeaveThePreview();
    void unfoldWhileEditingDoesNothing();
    void longTextFoldsWithItsColouringsSpans();

private:
    // Regions (0, 10) and (2, 5).
    static QString nested() {
        return QStringLiteral("void f(void) {\n    a();\n    if (x) {\n        b();\n        c();\n    }\n"
                              "    d();\n    e();\n    g();\n    h();\n}\n");
    }
    EditorWindow* openText(const QString& text, const QString& name = QStringLiteral("file.c")) {
        const QString path = fixture->path(name);
        DocumentFixture::write(path, text.toUtf8());
        EditorWindow* window = fixture->open(path);
        window->page()->show();
        return window;
    }
    static void placeCaret(EditorWindow* window, int line) {
        QTextCursor cursor(window->codeView()->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::Right);
        window->codeView()->setTextCursor(cursor);
    }
    // Checks the whole way back to editing: flag, both views, stored regions and status. As a
    // QVERIFY returns from this helper only, the calling test goes on after a failure.
    static void verifyEditing(EditorWindow* window) {
        QVERIFY(!window->isFolded());
        QVERIFY(window->foldedPreview()->isHidden());
        QVERIFY(!window->codeView()->isHidden());
        QVERIFY(window->foldedPreview()->regions().isEmpty());
        QVERIFY(!window->status()->text().startsWith(QStringLiteral("Folded preview")));
    }

    std::unique_ptr<DocumentFixture> fixture;
};

void TestFoldedPreview::foldCurrentBlock() {
    EditorWindow* window = openText(nested());
    typeAtEnd(window, QStringLiteral("// end"));
    placeCaret(window, 3);
    const int caret = window->codeView()->textCursor().position();
    window->fold(false);

    QVERIFY(window->isFolded());
    QVERIFY(window->codeView()->isHidden());
    QCOMPARE(window->foldedPreview()->regions(), (QList<FoldRegion>{{2, 5}}));
    const QStringList lines = window->foldedPreview()->textView()->toPlainText().split(u'\n');
    QCOMPARE(lines.mid(0, 4),
             (QStringList{"1  void f(void) {", "2      a();",
                          QString::fromUtf8("3      if (x) {  \u2026 [3 lines folded]"), "7      d();"}));
    QCOMPARE(lines.last(), QStringLiteral("12  // end"));
    QCOMPARE(window->status()->text(),
             QString::fromUtf8("Folded preview • 1 regions • ") + window->language().name);
    QVERIFY(window->foldedPreview()->textView()->isReadOnly());
    QCOMPARE(window->foldedPreview()->textView()->textCursor().position(), 0);
    QCOMPARE(window->page()->focusWidget(), window->foldedPreview()->textView());
    QCOMPARE(window->foldedPreview()->textView()->font(), window->editorFont());
    QCOMPARE(window->foldedPreview()->textView()->palette().color(QPalette::Text),
             window->codeView()->palette().color(QPalette::Text));
    QCOMPARE(window->foldedPreview()->textView()->palette().color(QPalette::Base),
             window->codeView()->palette().color(QPalette::Base));

    // Keys typed into the preview change nothing.
    QTest::keyClicks(window->foldedPreview()->textView(), QStringLiteral("xyz"));
    // An undo here must not reach the hidden editor either; the text comparison after unfolding
    // would show it.
    QTest::keyClick(window->foldedPreview()->textView(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(window->isFolded());

    QPushButton* unfold = nullptr;
    for (QPushButton* button : window->foldedPreview()->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Unfold and Edit"))
            unfold = button;
    // Checked before the click, which would otherwise be given a null button.
    QVERIFY(unfold);
    QTest::mouseClick(unfold, Qt::LeftButton);
    verifyEditing(window);
    // The editor's caret was not touched while the preview had its own caret at 0.
    QCOMPARE(window->codeView()->textCursor().position(), caret);
    QCOMPARE(window->page()->focusWidget(), window->codeView());
    QCOMPARE(window->codeView()->text(), nested() + "// end");
    QVERIFY(window->codeView()->document()->isUndoAvailable());
    QVERIFY(window->dirty());
}

void TestFoldedPreview::foldAllBlocks() {
    EditorWindow* window = openText(nested() + "int g(void) {\n    return 1;\n}\n");
    placeCaret(window, 12);
    window->fold(true);
    // The inner region (2, 5) is listed although its lines are already hidden by (0, 10), so the
    // preview text shows only two folded lines for three regions.
    QCOMPARE(window->foldedPreview()->regions(), (QList<FoldRegion>{{0, 10}, {2, 5}, {11, 13}}));
    QCOMPARE(
        window->foldedPreview()->textView()->toPlainText(),
        QString::fromUtf8(
            "1  void f(void) {  \u2026 [10 lines folded]\n12  int g(void) {  \u2026 [2 lines folded]\n15  "));
    QCOMPARE(window->status()->text(),
             QString::fromUtf8("Folded preview • 3 regions • ") + window->language().name);

    // Folding again replaces the preview, from the editor's unchanged caret.
    window->fold(false);
    QCOMPARE(window->foldedPreview()->regions(), (QList<FoldRegion>{{11, 13}}));
    QVERIFY(window->foldedPreview()->textView()->toPlainText().startsWith(QStringLiteral("1  void f(void) {\n")));
}

void TestFoldedPreview::refusals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("message");

    const QString outside = QStringLiteral("int x;\nvoid f(void) {\n    a();\n}\n");
    QTest::newRow("caret in no region") << outside << 0 << false << "No foldable region at the cursor";
    QTest::newRow("caret after the last region")
        << outside << 4 << false << "No foldable region at the cursor";
    QTest::newRow("no region at all") << "int x;\nint y;\n" << 1 << true << "No foldable regions";
    // A line of 99 characters and its break, 20,000 times, is 2,000,000 characters, the greatest
    // length still examined. It has no braces, so the answer is that there are no regions; one
    // more character in the next row turns it into the refusal for size.
    const QString longest = (QString(99, u'x') + u'\n').repeated(20'000);
    QTest::newRow("longest foldable text") << longest << 0 << true << "No foldable regions";
    QTest::newRow("longer than that") << longest + "{" << 0 << true << "Folding is unavailable for large files";
}

void TestFoldedPreview::refusals() {
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(bool, all);
    QFETCH(QString, message);
    EditorWindow* window = openText(text, QStringLiteral("file.txt"));
    placeCaret(window, line);
    window->fold(all);
    // A long text still loading answers at once, beside the progress.
    if (window->loading())
        QVERIFY2(window->status()->text().endsWith(QStringLiteral(" — ") + message), qPrintable(window->status()->text()));
    else
        QCOMPARE(window->status()->text(), message);
    verifyEditing(window);
    QCOMPARE(window->page()->focusWidget(), window->codeView());

    // A refusal while the preview is showing leaves it as it was.
    if (!all) {
        placeCaret(window, 2);
        window->fold(false);
        QVERIFY(window->isFolded());
        placeCaret(window, line);
        window->fold(false);
        QVERIFY(window->isFolded());
        QCOMPARE(window->foldedPreview()->regions(), (QList<FoldRegion>{{1, 3}}));
        QVERIFY(window->status()->text().startsWith(QStringLiteral("Folded preview • 1 regions")));
    }
}

void TestFoldedPreview::commandsLeaveThePreview_data() {
    QTest::addColumn<QString>("command");
    for (const char* command :
         {"Find / Replace…", "Find Next", "Find Previous", "Replace", "Replace All", "Select Line",
          "Go to Line…", "Go to Symbol…", "language change", "preferences", "Unfold All"})
        QTest::newRow(command) << QString::fromUtf8(command);
}

// Each command acts on the editor's text as it was before folding, caret included.
void TestFoldedPreview::commandsLeaveThePreview() {
    QFETCH(QString, command);
    EditorWindow* window = openText(nested());
    // The fields are filled without opening the panel, so the find and replace commands have
    // something to work with while the preview is showing.
    window->findBar()->query()->setText(QStringLiteral("b()"));
    window->findBar()->replacement()->setText(QStringLiteral("z()"));
    placeCaret(window, 3);
    window->fold(false);
    QVERIFY(window->isFolded());
    // The text input dialog is given no value to return, so Go to Line can be checked by what it
    // asked without moving the caret.
    fixture->dialogs->answerTextInput(std::nullopt);

    // The keys must equal the row names: at() throws for a row that has no entry here.
    const std::map<QString, std::function<void()>> commands{
        {"Find / Replace…", [&] { window->showSearch(); }},
        {"Find Next", [&] { window->findNext(); }},
        {"Find Previous", [&] { window->findPrevious(); }},
        {"Replace", [&] { window->replaceOne(); }},
        {"Replace All", [&] { window->replaceAll(); }},
        {"Select Line", [&] { window->selectLine(); }},
        {"Go to Line…", [&] { window->goToLine(); }},
        {"Go to Symbol…", [&] { window->navigateSymbols(); }},
        {"language change", [&] { window->setLanguage(Language::plain()); }},
        {"preferences", [&] { window->applyPreferences(); }},
        {"Unfold All", [&] { window->unfold(); }},
    };
    commands.at(command)();
    verifyEditing(window);

    const std::map<QString, QString> effects{
        {"Find Next", "b()"},
        {"Find Previous", "b()"},
        {"Replace", ""},
        {"Select Line", "        b();\n"},
    };
    const QTextCursor cursor = window->codeView()->textCursor();
    if (const auto effect = effects.find(command); effect != effects.end())
        QCOMPARE(window->codeView()->text().mid(cursor.selectionStart(),
                                            cursor.selectionEnd() - cursor.selectionStart()),
                 effect->second);
    if (command == QString::fromUtf8("Find / Replace…"))
        QCOMPARE(window->page()->focusWidget(), window->findBar()->query());
    if (command == QStringLiteral("Replace") || command == QStringLiteral("Replace All"))
        QVERIFY(window->codeView()->text().contains(QStringLiteral("        z();\n")));
    if (command == QStringLiteral("Go to Line…"))
        QCOMPARE(fixture->dialogs->textInputs.value(0).text, QStringLiteral("4"));
    if (command == QStringLiteral("Go to Symbol…"))
        QCOMPARE(fixture->dialogs->choices.value(0).items, QStringList{QStringLiteral("1: f")});
}

void TestFoldedPreview::unfoldWhileEditingDoesNothing() {
    EditorWindow* window = openText(nested());
    placeCaret(window, 2);
    // A message of its own in the status bar reveals whether unfold rewrote it even though there
    // was no preview to leave.
    window->updateStatus(QStringLiteral("a message"));
    window->unfold();
    QCOMPARE(window->status()->text(), QStringLiteral("a message"));
    QCOMPARE(window->page()->focusWidget(), window->codeView());
}

QTEST_MAIN(TestFoldedPreview)
// A long text still being coloured folds once the colouring's spans are in, instead of having
// them computed again while the window waits; an edit before then drops the fold.
void TestFoldedPreview::longTextFoldsWithItsColouringsSpans() {
    const int copies = 2500; // past the length where a first screen is coloured on its own
    const QString text = QStringLiteral("/* { */ char s[] = \"}\";\n") + nested().repeated(copies);
    EditorWindow* window = openText(text);
    // The rest means something only while colouring is unfinished; were it done already, the fold
    // would happen at once.
    QVERIFY(window->recolorPending());
    window->fold(true);
    QVERIFY(!window->isFolded());
    // Nobody calls fold again: the request made above is kept and carried out when colouring ends.
    QTRY_VERIFY_WITH_TIMEOUT(window->isFolded(), 120000);
    // The braces in the comment and the string are not counted: the spans were there.
    QCOMPARE(window->foldedPreview()->regions().size(), copies * 2);
    QCOMPARE(window->foldedPreview()->regions().first(), (FoldRegion{1, 11}));

    window->unfold();
    // Typing makes colouring pending again, so the next fold has to wait. The second keystroke
    // then comes before the spans and must cancel it.
    typeAtEnd(window, QStringLiteral("x"));
    window->fold(true);
    QVERIFY(!window->isFolded());
    typeAtEnd(window, QStringLiteral("y"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->recolorPending(), 120000);
    // Leaves a moment after colouring for a fold that had wrongly been kept to take place.
    QTest::qWait(50);
    QVERIFY(!window->isFolded());
    window->fold(true);
    QVERIFY(window->isFolded()); // the spans are known now: at once
}

#include "tst_FoldedPreview.moc"
