/*
 * Checks where the caret or selection lands after the editor's navigation commands, and what the
 * user is asked on the way. A test writes a text to disk, opens it in a window, places the caret,
 * queues the scripted answer, runs the command, then compares the selection as a "start+length"
 * string. Offsets are positions in the text and are worked out by hand, so changing a sample text
 * means recomputing the expected strings. The last test builds its window by hand, to pass in its
 * own preferences and dialogs.
 */
#include "DocumentFixture.h"

#include "main/ElidedLabel.h"
#include "tests/support/MemoryPreferences.h"

#include <optional>

// Needed for optionals to travel through the data tables. An empty optional is a cancelled dialog,
// which stays distinct from an answer of "" or a choice of index 0.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

// Select Line, Go to Line… and Go to Symbol… on a real window, their dialogs answered by script.
class Navigation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row too, so no row sees the windows or recorded dialogs
    // of the one before.
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void selectLine_data();
    void selectLine();
    void goToLine_data();
    void goToLine();
    void goToLastEmptyLine();
    void goToSymbol_data();
    void goToSymbol();
    void noSymbols();
    void ownCollaboratorsInsteadOfTheShared();

private:
    EditorWindow* openText(const QString& text, const QString& name = QStringLiteral("file.txt")) {
        const QString path = fixture->path(name);
        DocumentFixture::write(path, text.toUtf8());
        EditorWindow* window = fixture->open(path);
        window->page()->show();
        return window;
    }
    // The first setPosition moves both ends, the second only the caret. Anchor 16 with position 7
    // thus gives a backwards selection, and equal values a bare caret.
    static void select(EditorWindow* window, int anchor, int position) {
        QTextCursor cursor = window->codeView()->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        window->codeView()->setTextCursor(cursor);
    }
    // The direction of the selection is lost here: 7 to 16 and 16 to 7 both give "7+9". A length
    // of 0 is a caret without selection.
    static QString dump(EditorWindow* window) {
        const QTextCursor cursor = window->codeView()->textCursor();
        return QStringLiteral("%1+%2")
            .arg(cursor.selectionStart())
            .arg(cursor.selectionEnd() - cursor.selectionStart());
    }

    std::unique_ptr<DocumentFixture> fixture;
};

void Navigation::selectLine_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("selected");

    // Lines of "l1\nl2\nline3\nl4\nl5\nlast": starts 0, 3, 6, 12, 15, 18.
    QTest::newRow("lines 3 to 5 select line 3 with its line feed") << 7 << 16 << "6+6";
    QTest::newRow("backwards selection: the line of its start") << 16 << 7 << "6+6";
    QTest::newRow("caret at a line start") << 3 << 3 << "3+3";
    // No line feed follows "last", so the selection is its four letters, 18 to 22.
    QTest::newRow("last line runs to the end of the text") << 20 << 20 << "18+4";
}

void Navigation::selectLine() {
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, selected);
    EditorWindow* window = openText(QStringLiteral("l1\nl2\nline3\nl4\nl5\nlast"));
    select(window, anchor, position);
    window->selectLine();
    QCOMPARE(dump(window), selected);
    QCOMPARE(window->page()->focusWidget(), window->codeView());
}

void Navigation::goToLine_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("caret");

    // 240 lines "line N\n"; line 17 starts at 9 * 7 + 7 * 8 = 119, line 12 at 79, line 240 at 2043.
    QTest::newRow("last line") << std::optional<QString>("240") << "2043+0";
    QTest::newRow("plus sign") << std::optional<QString>("+12") << "79+0";
    QTest::newRow("first line") << std::optional<QString>("1") << "0+0";
    // Each of these leaves the caret at 121. The Arabic-Indic digits read 12, so accepting them
    // would give 79 instead; the last number is too large for 64 bits.
    for (const char* refused :
         {"241", "0", "-3", "abc", " 5", "5 ", "", "+", "1.5", "١٢", "99999999999999999999"})
        QTest::addRow("refused \"%s\"", refused)
            << std::optional<QString>(QString::fromUtf8(refused)) << "121+0";
    QTest::newRow("cancelled") << std::optional<QString>() << "121+0";
}

void Navigation::goToLine() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, caret);
    QString text;
    for (int line = 1; line <= 240; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    text.chop(1);
    EditorWindow* window = openText(text);
    select(window, 121, 121);
    // The answer has to be queued before the command, which has asked and acted by the time it
    // returns.
    fixture->dialogs->answerTextInput(answer);
    window->goToLine();
    QCOMPARE(fixture->dialogs->textInputs.size(), 1);
    const Dialogs::TextInput asked = fixture->dialogs->textInputs.first();
    QCOMPARE(asked.message, QStringLiteral("Go to Line"));
    QCOMPARE(asked.informative, QStringLiteral("Enter a line from 1 to 240."));
    QCOMPARE(asked.text, QStringLiteral("17"));
    QCOMPARE(asked.buttons, (QStringList{"Go", "Cancel"}));
    QCOMPARE(fixture->dialogs->parents.value(0), window->page());
    QCOMPARE(dump(window), caret);
}

// A final line feed counts as opening one more line: "a\nb\n" has three, the third empty and
// starting at 4, the end of the text.
void Navigation::goToLastEmptyLine() {
    EditorWindow* window = openText(QStringLiteral("a\nb\n"));
    fixture->dialogs->answerTextInput(QStringLiteral("3"));
    window->goToLine();
    QCOMPARE(fixture->dialogs->textInputs.value(0).informative, QStringLiteral("Enter a line from 1 to 3."));
    QCOMPARE(dump(window), QStringLiteral("4+0"));
    // focusWidget() names the child that last took focus within the page, so this holds even if
    // the window is not the active one.
    QCOMPARE(window->page()->focusWidget(), window->codeView());
}

void Navigation::goToSymbol_data() {
    QTest::addColumn<std::optional<qsizetype>>("choice");
    QTest::addColumn<QString>("selected");

    // Choices count from 0. "struct Vector" starts at 13, so the name is at 20; "int main" starts
    // at 49, so the name is at 53.
    QTest::newRow("second symbol: just its name") << std::optional<qsizetype>(1) << "53+4";
    QTest::newRow("first symbol") << std::optional<qsizetype>(0) << "20+6";
    QTest::newRow("cancelled") << std::optional<qsizetype>() << "2+0";
}

void Navigation::goToSymbol() {
    QFETCH(std::optional<qsizetype>, choice);
    QFETCH(QString, selected);
    QString text = QStringLiteral("// a C file\n\nstruct Vector {\n    int x;\n};\n");
    text += QStringLiteral("\n").repeated(6);
    text += QStringLiteral("int main(void) {\n    return 0;\n}\n");
    EditorWindow* window = openText(text, QStringLiteral("main.c"));
    select(window, 2, 2);
    fixture->dialogs->answerChoice(choice);
    window->navigateSymbols();
    QCOMPARE(fixture->dialogs->choices.size(), 1);
    const Dialogs::Choice asked = fixture->dialogs->choices.first();
    QCOMPARE(asked.message, QStringLiteral("Go to Symbol"));
    QCOMPARE(asked.informative, QStringLiteral("Choose a function, type, or heading."));
    QCOMPARE(asked.items, (QStringList{"3: Vector", "12: main"}));
    QCOMPARE(asked.buttons, (QStringList{"Go", "Cancel"}));
    QCOMPARE(dump(window), selected);
}

void Navigation::noSymbols() {
    EditorWindow* window = openText(QStringLiteral("just some words\nand more\n"));
    select(window, 3, 3);
    window->navigateSymbols();
    // With nothing to choose from, no dialog may appear; the status line says so and the caret
    // stays put.
    QVERIFY(fixture->dialogs->choices.isEmpty());
    QCOMPARE(window->status()->text(), QStringLiteral("No symbols found"));
    QCOMPARE(dump(window), QStringLiteral("3+0"));
}

// A window given its own preferences and dialogs reads and asks those, never the shared ones.
void Navigation::ownCollaboratorsInsteadOfTheShared() {
    MemoryPreferences preferences;
    preferences.setValue(QStringLiteral("editorFontSize"), 20.0);
    ScriptedDialogs dialogs;
    const QString path = fixture->path(QStringLiteral("own.txt"));
    DocumentFixture::write(path, "a\nb\nc\n");
    const QByteArray bytes = DocumentFixture::read(path);
    EditorWindow* window = fixture->add(std::make_unique<EditorWindow>(
        FilePath::normalized(path), TextFile::decode(bytes).value(), bytes, QStringLiteral("Untitled"), &preferences,
        &dialogs));
    QCOMPARE(window->fontSize(), 20.0);

    dialogs.answerTextInput(QStringLiteral("2"));
    window->goToLine();
    QCOMPARE(dialogs.textInputs.size(), 1);
    // The fixture's dialogs are the ones other windows here ask, so an entry in them would mean
    // the window ignored its own.
    QVERIFY(fixture->dialogs->textInputs.isEmpty());
    QCOMPARE(dump(window), QStringLiteral("2+0"));

    // Closing is what stores the window frame. The last check also relies on the shared
    // preferences holding no "windowFrame" when the test starts.
    window->windowWillClose();
    QVERIFY(preferences.text(QStringLiteral("windowFrame")).has_value());
    QVERIFY(!Preferences::shared().text(QStringLiteral("windowFrame")).has_value());
}

QTEST_MAIN(Navigation)
#include "tst_Navigation.moc"
