/*
 * Drives editor windows with keystrokes, cursor moves, preference writes and zoom steps, then
 * reads back what the widgets hold: status text, extra selections, fonts, palettes and layout
 * formats. Most tests take their window from a per-test fixture, often by writing bytes to disk
 * and opening them so that decoding and language choice take part. Preferences are shared state,
 * so a test stores a value first and then calls the window method that reads it. Recolouring
 * finishes from the event loop, so tests that look at colours or count recolours have to wait
 * before they compare.
 */
#include "DocumentFixture.h"

#include "appearance/EditorTheme.h"
#include "main/CodeView.h"
#include "main/ElidedLabel.h"
#include "syntax/CustomLanguage.h"
#include "main/LineRuler.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QTextBlock>

// What a document window shows while the user types and moves the caret: the status line, the
// title and modified mark, bracket marks and the deferred re-colouring; and how it applies the
// appearance, wrap and font preferences.
class EditorFeedback : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row as well as each plain test, so a row
    // starts with a new fixture instead of the previous row's windows.
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void textFollowsEdits();
    void statusLine_data();
    void statusLine();
    void messageLastsUntilNextRefresh();
    void bracketMarks_data();
    void bracketMarks();
    void colourAndBracketLimits_data();
    void colourAndBracketLimits();
    void colorsAreReadAtEachRecolor();
    void editsRecolorOnceAfterThePause();
    void destroyedWindowRecolorsNothing();
    void languageChangeRecolorsAtOnce();
    void fontSizeFromPreferenceAndZoom();
    void gutterWidthFollowsFontApplication();
    void tabIsFourSpaces();
    void wrapAndAppearance();
    void preferencesLeaveFoldedPreview();
    void zoomKeepsCaretInView_data();
    void zoomKeepsCaretInView();
    void completionListWearsTheEditorsLook();

private:
    // Goes through a real file so the bytes pass the normal opening path. The name matters too:
    // its extension picks the language, as "long.dg" does for the Digits language below.
    EditorWindow* openText(const QByteArray& bytes, const QString& name = "file.txt") {
        const QString path = fixture->path(name);
        DocumentFixture::write(path, bytes);
        return fixture->open(path);
    }
    // Offsets are UTF-16 units in the editor's document, where a line break counts as one even if
    // the file had CRLF. Equal offsets just place the caret; an anchor beyond the position makes a
    // backwards selection.
    static void select(EditorWindow* window, int anchor, int position) {
        QTextCursor cursor = window->codeView()->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        window->codeView()->setTextCursor(cursor);
    }

    std::unique_ptr<DocumentFixture> fixture;
};

// Runs one window through a chain of edits, each starting from the text the last one left, so the
// offsets used below depend on the order of the steps.
void EditorFeedback::textFollowsEdits() {
    EditorWindow* window = openText("one\ntwo\r\nthree\n");
    CodeView* editor = window->codeView();
    // Checks that the window's text agrees with the editor's and that the dirty flag is exactly
    // "differs from the saved text". The step name goes into the failure message, since the line
    // number would be the same for each call.
    auto same = [&](const char* step) {
        QVERIFY2(window->text() == editor->text(), step);
        QVERIFY2(window->dirty() == (editor->text() != window->document().savedText()), step);
    };
    same("opened");
    select(window, 2, 2);
    QTest::keyClicks(editor, "ab");
    same("typed");
    QTest::keyClick(editor, Qt::Key_Return);
    same("new line");
    // The text is now "onab\ne\ntwo\nthree\n". Units 1 to 9 are "nab\ne\ntw", so the deletion
    // spans two line breaks and leaves "oo\nthree\n".
    select(window, 1, 9);
    QTest::keyClick(editor, Qt::Key_Delete);
    same("deleted across lines");
    // The no-break space and U+2028 are included because QTextDocument::toPlainText turns them
    // into a space and a newline, so two ways of reading the text could disagree about them.
    editor->insertPlainText(QStringLiteral("x\ny\u00a0z\u2028w\n"));
    same("pasted several lines");
    editor->undo();
    same("undone");
    editor->redo();
    same("redone");
    select(window, 0, int(editor->text().size()));
    editor->insertPlainText("all new");
    same("replaced everything");
    QTest::keyClick(editor, Qt::Key_Backspace);
    same("backspace at the end");
    // One undo may cover several keystrokes, so the loop asks the document for what is left
    // instead of counting steps.
    while (editor->document()->isUndoAvailable())
        editor->undo();
    same("undone to the start");
    // Undoing back to the opened text must clear the modified state, although nothing was saved in
    // between.
    QVERIFY(!window->dirty());
    editor->setPlainText("");
    same("emptied");
}

void EditorFeedback::statusLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    // The part shared by the rows; a row adds the caret and selection text before it and the
    // newline name after it.
    const QString tail = QString::fromUtf8("   •   Plain text   •   UTF-8   •   ");
    // Eleven lines of two units each put offset 22 at the start of the twelfth line.
    QTest::newRow("start of line 12") << QByteArray("x\n").repeated(11) + "y" << 22 << 22
                                      << "Line 12, Column 1" + tail + "LF";
    QTest::newRow("five selected") << QByteArray("x\n").repeated(11) + "hello" << 22 << 27
                                   << QString::fromUtf8("Line 12, Column 1   •   5 selected") + tail + "LF";
    // The emoji is one character but two UTF-16 units, at offsets 2 and 3. Columns count units, so
    // the caret after it is in column 3.
    QTest::newRow("after an astral character") << QByteArray("a\n\xF0\x9F\x98\x80z") << 4 << 4
                                                << "Line 2, Column 3" + tail + "LF";
    // Selections count characters as the user sees them, unlike columns: the same two units are
    // reported as 1 selected.
    QTest::newRow("astral character selected") << QByteArray("a\n\xF0\x9F\x98\x80z") << 2 << 4
                                               << QString::fromUtf8("Line 2, Column 1   •   1 selected") + tail + "LF";
    // The girl takes two units and the flag four, as a pair of regional indicators. The six units
    // from 2 to 8 therefore read as 2 selected.
    QTest::newRow("emoji and flag selected") << QByteArray("a\n") + QString::fromUtf8("👧🇫🇷").toUtf8() << 2 << 8
                                             << QString::fromUtf8("Line 2, Column 1   •   2 selected") + tail + "LF";
    // The caret is at 1 and the anchor at 6, so line and column come from offset 1. The line break
    // is one of the five selected characters.
    QTest::newRow("backwards selection counts from its start") << QByteArray("abc\ndef") << 6 << 1
                                                               << QString::fromUtf8("Line 1, Column 2   •   5 selected") + tail + "LF";
    QTest::newRow("cr file") << QByteArray("a\rb") << 0 << 0 << "Line 1, Column 1" + tail + "CR";
    // In the document the text is "a\nb", so offset 3 is its end, after the b, while the status
    // still names the file's CRLF.
    QTest::newRow("crlf file") << QByteArray("a\r\nb") << 3 << 3 << "Line 2, Column 2" + tail + "CRLF";
    QTest::newRow("empty") << QByteArray() << 0 << 0 << "Line 1, Column 1" + tail + "LF";
}

void EditorFeedback::statusLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);
    EditorWindow* window = openText(bytes);
    select(window, anchor, position);
    QCOMPARE(window->status()->text(), expected);
    QCOMPARE(window->status()->toolTip(), expected);
    // Qt keeps the [*] placeholder in windowTitle() and draws the modified mark in its place, so
    // the string is the same for clean and modified documents. The state itself is read from
    // isWindowModified().
    QCOMPARE(window->page()->windowTitle(), QStringLiteral("file.txt[*]"));
    QVERIFY(!window->page()->isWindowModified());
}

// A message passed to updateStatus replaces the whole status line. The next edit refreshes it, so
// the caret position comes back without a timer or a second call.
void EditorFeedback::messageLastsUntilNextRefresh() {
    EditorWindow* window = fixture->untitled();
    window->updateStatus(QStringLiteral("No match found"));
    QCOMPARE(window->status()->text(), QStringLiteral("No match found"));
    typeAtEnd(window, "ab");
    QVERIFY(window->status()->text().startsWith("Line 1, Column 3"));
    QVERIFY(window->page()->isWindowModified());
    QCOMPARE(window->page()->windowTitle(), QStringLiteral("Untitled[*]"));
    QVERIFY(window->page()->windowFilePath().isEmpty());
}

void EditorFeedback::bracketMarks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<bool>("matched");
    // The marked list is ordered: the bracket at the caret first, then its partner. Here the caret
    // at 4 touches the paren at 3, which pairs with 1.
    QTest::newRow("after the closing paren") << "f(a)" << 4 << 4 << QList<int>{3, 1} << true;
    QTest::newRow("between an empty pair") << "()" << 1 << 1 << QList<int>{0, 1} << true;
    QTest::newRow("unmatched brace") << "{ a" << 1 << 1 << QList<int>{0} << false;
    // With an empty list the loop over marks does not run, so the matched value of this row has no
    // effect.
    QTest::newRow("selection marks nothing") << "f(a)" << 3 << 4 << QList<int>{} << true;
}

// Compares position, width, colour and opacity of the marks. They are extra selections, which lie
// outside the document, so they must leave both the dirty flag and the undo history as they were.
void EditorFeedback::bracketMarks() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QList<int>, marked);
    QFETCH(bool, matched);
    EditorWindow* window = openText(text.toUtf8());
    select(window, 0, 0);
    select(window, int(text.size()), int(text.size())); // earlier marks must go
    select(window, anchor, position);

    const QList<QTextEdit::ExtraSelection> marks = window->codeView()->extraSelections();
    QList<int> positions;
    for (const QTextEdit::ExtraSelection& mark : marks) {
        positions << mark.cursor.selectionStart();
        QCOMPARE(mark.cursor.selectionEnd() - mark.cursor.selectionStart(), 1);
        const QColor color = mark.format.background().color();
        // A pair is orange at 50 percent opacity and a bracket without a partner red at 45
        // percent. The rgb() comparison ignores alpha, which is why the opacity has its own check.
        QCOMPARE(color.rgb(), matched ? QColor(255, 149, 0).rgb() : QColor(255, 59, 48).rgb());
        QCOMPARE(qRound(color.alphaF() * 100), matched ? 50 : 45);
    }
    QCOMPARE(positions, marked);
    QVERIFY(!window->dirty()); // marks never touch the text
    QCOMPARE(window->codeView()->document()->availableUndoSteps(), 0);
}

namespace {
// An imported language that colours every number, so spans cost little on long texts.
void installDigits() {
    QVERIFY(CustomLanguage::install(R"({"name": "Digits", "extensions": ["dg"], "keywords": ["x"]})").ok());
}

// The formats once the colouring in progress, if any, is in.
QList<QTextLayout::FormatRange> formatsOfFirstBlock(EditorWindow* window) {
    // Reading the formats earlier would show the state before the spans arrive. A wait beyond 60
    // seconds gives an empty list, which fails callers that expect colours.
    if (!QTest::qWaitFor([window] { return !window->recolorPending(); }, 60000))
        return {};
    // Puts the colours on the whole document before the first block is read, so the result does
    // not depend on which part has been on screen.
    window->applyColorsEverywhere();
    return window->codeView()->document()->firstBlock().layout()->formats();
}
} // namespace

void EditorFeedback::colourAndBracketLimits_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<bool>("coloured");
    QTest::addColumn<bool>("marked");
    // The two rows sit on either side of the colouring limit: 2,000,000 units are still coloured
    // and one more is not. Both are too long for bracket marks.
    QTest::newRow("2,000,000 units") << qsizetype(2'000'000) << true << false;
    QTest::newRow("2,000,001 units") << qsizetype(2'000'001) << false << false;
}

void EditorFeedback::colourAndBracketLimits() {
    QFETCH(qsizetype, length);
    QFETCH(bool, coloured);
    QFETCH(bool, marked);
    installDigits();
    // A line is 7 times 14 units plus the newline, 99 in all. One repeat more than length / 99
    // makes the text at least as long as needed, and resize then cuts it to the exact length
    // without using the fill character.
    QByteArray bytes = "(" + (QByteArray("1 2 3 4 5 6 7 ").repeated(7) + "\n").repeated(length / 99 + 1);
    bytes.resize(length, 'x');
    EditorWindow* window = openText(bytes, "long.dg");
    QCOMPARE(window->language().id, QStringLiteral("custom:Digits"));
    // A text this long fills the view from the event loop; colouring starts once it is in.
    QTRY_VERIFY_WITH_TIMEOUT(!window->loading(), 30'000);
    // The caret goes right after the opening "(", which has no partner. In a short text that would
    // give one mark, so finding none shows the length limit at work.
    select(window, 1, 1);
    QCOMPARE(formatsOfFirstBlock(window).isEmpty(), !coloured);
    QCOMPARE(window->codeView()->extraSelections().size(), marked ? 1 : 0);
}

// Stores a colour override while a window is open. The window's color() gives the new value at
// once, while the text takes it on with the next recolour.
void EditorFeedback::colorsAreReadAtEachRecolor() {
    installDigits();
    EditorWindow* window = openText("x 42", "short.dg");
    // In "x 42" format 0 is the keyword x and format 1 the number. value(1) gives a default format
    // if the span is missing, so the comparison fails instead of reading out of range.
    QCOMPARE(formatsOfFirstBlock(window).value(1).format.foreground().color(), window->color(Token::number));
    Preferences::shared().setValue(EditorTheme::overrideKey(Token::number), qint64(0x123456));
    QCOMPARE(window->color(Token::number), QColor(0x12, 0x34, 0x56));
    window->recolor();
    const QList<QTextLayout::FormatRange> formats = formatsOfFirstBlock(window);
    QCOMPARE(formats.size(), 2); // the keyword and the number
    QCOMPARE(formats.value(1).format.foreground().color(), QColor(0x12, 0x34, 0x56));
}

// The ten keys, at least 20 ms apart, must leave a single recolour waiting. This needs a delay
// longer than the gap between two keys.
void EditorFeedback::editsRecolorOnceAfterThePause() {
    EditorWindow* window = fixture->untitled();
    QSignalSpy recolored(window, &EditorWindow::recolored);
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(window->codeView(), Qt::Key_A);
        QTest::qWait(20);
    }
    QCOMPARE(recolored.count(), 0);
    QVERIFY(window->recolorPending());
    // The extra 200 ms leaves room for the timer to fire late and for the spans to be computed.
    QTest::qWait(EditorWindow::recolorDelayMs + 200);
    QCOMPARE(recolored.count(), 1);
    QVERIFY(!window->recolorPending());
}

void EditorFeedback::destroyedWindowRecolorsNothing() {
    // The test owns this window itself, so that it can destroy it at a chosen moment while a
    // recolour is pending.
    auto window = std::make_unique<EditorWindow>();
    QSignalSpy recolored(window.get(), &EditorWindow::recolored);
    QTest::keyClick(window->codeView(), Qt::Key_A);
    QVERIFY(window->recolorPending());
    window.reset();
    // Waits past the delay, so that a recolour left scheduled would come due here, with the window
    // already gone.
    QTest::qWait(EditorWindow::recolorDelayMs + 100);
    QCOMPARE(recolored.count(), 0);
}

void EditorFeedback::languageChangeRecolorsAtOnce() {
    EditorWindow* window = fixture->untitled();
    // Leaves a delayed recolour waiting before the spy exists. The language change has to take its
    // place, so one signal arrives in all and nothing is pending after it.
    QTest::keyClick(window->codeView(), Qt::Key_A);
    window->foldedPreview()->show();
    QSignalSpy recolored(window, &EditorWindow::recolored);
    window->setLanguage(Language::python());
    QVERIFY(!window->isFolded());
    // The spans are computed at once, off the UI thread; no pause comes first.
    QTRY_COMPARE(recolored.count(), 1);
    QVERIFY(!window->recolorPending());
    QCOMPARE(window->codeView()->language, Language::python());
    QVERIFY(window->status()->text().contains(Language::python().name));
}

// Sizes are held between 9 and 48 points, whether they come from the preference or from zooming.
void EditorFeedback::fontSizeFromPreferenceAndZoom() {
    Preferences::shared().setValue("editorFontSize", 100.0);
    EditorWindow* window = fixture->untitled();
    QCOMPARE(window->fontSize(), 48.0);
    QCOMPARE(window->codeView()->font().pointSizeF(), 48.0);
    window->zoom(1);
    QCOMPARE(window->fontSize(), 48.0);

    Preferences::shared().setValue("editorFontSize", 20.0);
    // A zoom step starts from the size on screen: 48 becomes 47, although 20 has been stored in
    // the meantime.
    window->zoom(-1);
    QCOMPARE(window->fontSize(), 47.0);
    window->zoom(0); // Actual Size: the stored size, not 13
    QCOMPARE(window->fontSize(), 20.0);
    QCOMPARE(window->codeView()->font().pointSizeF(), 20.0);
    QCOMPARE(Preferences::shared().real("editorFontSize"), std::optional(20.0)); // zoom stores nothing

    Preferences::shared().setValue("editorFontSize", 5.0);
    window->loadFontPreference();
    QCOMPARE(window->fontSize(), 9.0);
    window->zoom(-1);
    QCOMPARE(window->fontSize(), 9.0);

    // A family that is not installed falls back to the system's fixed-width font, so the code
    // stays in aligned columns.
    Preferences::shared().setValue("editorFontName", QStringLiteral("No Such Font Family"));
    window->applyFont();
    QCOMPARE(window->codeView()->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

// The ruler's width is worked out when the font is applied, not when the line count changes.
void EditorFeedback::gutterWidthFollowsFontApplication() {
    EditorWindow* window = openText(QByteArray("x\n").repeated(8) + "x");
    // Nine lines need one digit. The formula at the end of this test would give (1 + 2) * 13 *
    // 0.64 = 24.96 at 13 points, but the expected width is 58.
    QCOMPARE(window->lineRuler()->thickness(), 58.0);

    window->codeView()->setPlainText(QString("x\n").repeated(99'999) + "x");
    QCOMPARE(window->lineRuler()->thickness(), 58.0); // edits leave the width alone
    Preferences::shared().setValue("editorFontSize", 48.0);
    window->loadFontPreference();
    // The text has 100,000 lines, so six digits plus two more digit widths at 48 points: 8 * 48 *
    // 0.64 = 245.76.
    QCOMPARE(window->lineRuler()->thickness(), (6 + 2) * 48 * 0.64);
}

void EditorFeedback::tabIsFourSpaces() {
    EditorWindow* window = fixture->untitled();
    const QFontMetricsF metrics(window->codeView()->font());
    QCOMPARE(window->codeView()->tabStopDistance(), metrics.horizontalAdvance("    "));
    window->zoom(5);
    // Needs new metrics, since a QFontMetricsF keeps the font it was built from. The tab distance
    // is in pixels and has to be set again whenever the size changes.
    QCOMPARE(window->codeView()->tabStopDistance(), QFontMetricsF(window->codeView()->font()).horizontalAdvance("    "));
}

void EditorFeedback::wrapAndAppearance() {
    EditorWindow* window = fixture->untitled();
    QCOMPARE(window->codeView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(window->codeView()->palette().color(QPalette::Base), QColor(Qt::white));

    Preferences::shared().setValue("wordWrap", true);
    Preferences::shared().setValue("darkEditor", true);
    window->applyPreferences();
    QCOMPARE(window->codeView()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(window->codeView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(window->codeView()->palette().color(QPalette::Base), Color::calibrated(0.11, 0.13, 0.16).toQColor());
    QCOMPARE(window->codeView()->palette().color(QPalette::Text), Color::calibratedWhite(0.92).toQColor());
    QVERIFY(window->lineRuler()->dark());

    // darkEditor stays on here, so the checks below also show that a named theme wins over the
    // plain dark look.
    Preferences::shared().setValue("syntaxTheme", EditorTheme::presets().first().name);
    Preferences::shared().setValue("wordWrap", false);
    window->applyPreferences();
    const EditorTheme& theme = EditorTheme::presets().first();
    QCOMPARE(window->codeView()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(window->codeView()->palette().color(QPalette::Base), theme.background.toQColor());
    QCOMPARE(window->codeView()->palette().color(QPalette::Highlight), theme.selection.toQColor());
    QCOMPARE(window->lineRuler()->colors().background, theme.gutter.toQColor());
}

// Folding is set up by hand through the visibility of the two widgets. Applying preferences has to
// undo both halves: close the preview and bring the code view back.
void EditorFeedback::preferencesLeaveFoldedPreview() {
    EditorWindow* window = fixture->untitled();
    window->foldedPreview()->show();
    window->codeView()->hide();
    QVERIFY(window->isFolded());
    window->applyPreferences();
    QVERIFY(!window->isFolded());
    // isHidden() looks at the widget's own flag. isVisible() would also be false while a parent is
    // not on screen.
    QVERIFY(!window->codeView()->isHidden());
}

void EditorFeedback::zoomKeepsCaretInView_data() {
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("caretLine");
    // Block numbers start at 0, so 2999 is the last of the 3000 text lines; the final newline adds
    // an empty block 3000 after it.
    QTest::newRow("end of a long file") << false << 2999;
    QTest::newRow("end of a long file, wrapped") << true << 2999;
    QTest::newRow("middle of a long file") << false << 1500;
}

void EditorFeedback::zoomKeepsCaretInView() {
    QFETCH(bool, wrap);
    QFETCH(int, caretLine);
    Preferences::shared().setValue("wordWrap", wrap);
    EditorWindow* window = openText(QByteArray("a line of text that is long enough to wrap at a larger size\n").repeated(3000));
    window->page()->resize(700, 400);
    window->page()->show();
    // Caret and viewport geometry are compared in pixels, so the window must have its real size on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(window->page()));
    CodeView* editor = window->codeView();
    QTextCursor cursor(editor->document()->findBlockByNumber(caretLine));
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    const auto caretInView = [editor] { return editor->viewport()->rect().contains(editor->cursorRect()); };
    QVERIFY(caretInView());
    // With no size stored this goes 14, 15, 16, 20, 28, back to 13, then 12, 20 and 13. It mixes
    // small steps, large jumps and returns, in both directions.
    for (double change : {1.0, 1.0, 1.0, 4.0, 8.0, 0.0, -1.0, 8.0, 0.0}) {
        window->zoom(change);
        QVERIFY2(caretInView(), qPrintable(QStringLiteral("after zoom %1 to %2 points").arg(change).arg(window->fontSize())));
    }
}

void EditorFeedback::completionListWearsTheEditorsLook() {
    Preferences::shared().setValue("syntaxTheme", QStringLiteral("Midnight"));
    EditorWindow* window = openText("alphabet alphanumeric\n");
    window->page()->show();
    window->page()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window->page()));
    CodeView* editor = window->codeView();
    QAbstractItemView* popup = editor->completer()->popup();
    // The second pass zooms after the popup has been shown once, so a font set just at its
    // creation would be caught.
    for (double change : {0.0, 6.0}) {
        window->zoom(change);
        // "alp" begins both words of the text, so there are completions to list.
        typeAtEnd(window, " alp");
        editor->complete();
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->font().family(), editor->font().family());
        QCOMPARE(popup->font().pointSizeF(), window->fontSize());
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
            QCOMPARE(popup->palette().color(role), editor->palette().color(role));
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
    }
    // The comparisons above would also hold if both widgets had kept a light default palette. The
    // dark base colour shows that the theme really reached them.
    QVERIFY(popup->palette().color(QPalette::Base).lightnessF() < 0.3);
}

QTEST_MAIN(EditorFeedback)
#include "tst_EditorFeedback.moc"
