/*
 * Types real key events into a lone code view and checks indentation on Return, tab stops, word
 * completion and the band behind the caret's row. Each test gets a new, shown and focused view,
 * while the in-memory preferences are shared by the whole run. Most tests set the language if it
 * matters, load a text with a caret or selection, send keys and compare the text or the offered
 * words. Completion runs on a timer, so those tests wait past its delay before deciding that the
 * list stays closed.
 */
#include "main/CodeView.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {
// Comfortably past the 0.3 s completion delay.
constexpr int afterCompletionDelay = 500;

// Keeps the traits of the real language with this id but swaps in a short keyword list, so the
// offered words can be predicted exactly.
Language languageWith(const QString& id, const QStringList& keywords) {
    return Language{id, id, id, {}, {}, keywords, Language::byID(id).traits};
}
} // namespace

class TestCodeView : public QObject {
    Q_OBJECT
private slots:
    // Replaces the shared preferences before the first view exists, so the user's own settings
    // neither affect the tests nor get changed.
    void initTestCase();
    void init();
    void cleanup();
    void returnIndents_data();
    void returnIndents();
    void tabInserts_data();
    void tabInserts();
    void completionOpensAfterTheDelay();
    void completionNeedsAWordKey_data();
    void completionNeedsAWordKey();
    void typingNarrowsTheList();
    void inputMethodText();
    void completeOnDemand();
    void activeRowBand();
    void activeRowBandFollowsScrolling();

private:
    // Puts the text in the view with the selection from anchor (-1: end) to position (-1: none).
    void load(const QString& text, int anchor, int position = -1);
    QStringList offered() const;
    // The popup is the completer's own list widget. While it is open the tests send keys to it,
    // not to the view.
    bool listShown() const { return view->completer()->popup()->isVisible(); }

    CodeView* view = nullptr;
};

void TestCodeView::initTestCase() { Preferences::setShared(std::make_unique<MemoryPreferences>()); }

void TestCodeView::init() {
    // A new view per test also drops the language, the undo history and a pending completion of
    // the previous one.
    view = new CodeView;
    view->resize(500, 300);
    view->show();
    view->activateWindow();
    view->setFocus();
    // Row geometry, painting and focus need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(view));
}

void TestCodeView::cleanup() {
    delete view;
    view = nullptr;
}

// The caret ends at position when there is a selection, otherwise at anchor. For example, anchor 8
// and position 12 select the four characters from 8 up to 12.
void TestCodeView::load(const QString& text, int anchor, int position) {
    view->setPlainText(text);
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(anchor < 0 ? int(text.size()) : anchor);
    if (position >= 0)
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

QStringList TestCodeView::offered() const {
    QStringList words;
    // This model holds just the rows that match the current prefix, in the order the list shows
    // them.
    const QAbstractItemModel* model = view->completer()->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        words.append(model->index(row, 0).data().toString());
    return words;
}

void TestCodeView::returnIndents_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("python");
    QTest::addColumn<QString>("result");

    QTest::newRow("same depth") << "    x = 1" << -1 << -1 << false << "    x = 1\n    ";
    QTest::newRow("deeper after a brace") << "    if (x) {" << -1 << -1 << false << "    if (x) {\n        ";
    // The caret stands before the brace, so the brace moves down and does not deepen the indent.
    QTest::newRow("mid-line keeps the rest") << "  abc{def" << 5 << -1 << false << "  abc\n  {def";
    QTest::newRow("after a colon in python") << "def f():" << -1 << -1 << true << "def f():\n    ";
    QTest::newRow("after a colon elsewhere") << "def f():" << -1 << -1 << false << "def f():\n";
    // The caret is on the empty line after the final line feed, and the indent of the line above
    // is not copied.
    QTest::newRow("blank line") << "    a\n" << -1 << -1 << false << "    a\n\n";
    // Removing "body" leaves the caret right after the opening brace, so the new line gets the 2
    // existing spaces plus 4 more in front of the closing brace.
    QTest::newRow("selection replaced") << "  f(x) {body}" << 8 << 12 << false << "  f(x) {\n      }";
}

void TestCodeView::returnIndents() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, python);
    QFETCH(QString, result);
    view->language = python ? Language::python() : Language::plain();
    load(text, anchor, position);
    // The text behind the selection is unchanged by the key, so the caret belongs that many
    // characters before the end. In the last row 13 - 12 leaves 1 character, and the result has
    // 16, so the caret must be at 15.
    const qsizetype selectionEnd = anchor < 0 ? text.size() : std::max(anchor, position);

    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->text(), result);
    QCOMPARE(view->textCursor().position(), result.size() - (text.size() - selectionEnd));
    // One undo has to bring back the loaded text, so removing the selection, breaking the line and
    // indenting must form a single undo step.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view->text(), text);
}

void TestCodeView::tabInserts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("makefile");
    QTest::addColumn<QString>("result");

    QTest::newRow("column 0") << "x" << 0 << -1 << false << "    x";
    // Stops are 4 columns apart: from column 5 the next is 8, hence 3 spaces, while column 8
    // already is a stop and gets a full 4.
    QTest::newRow("column 5 to the next stop") << "abcde" << -1 << -1 << false << "abcde   ";
    QTest::newRow("column 8") << "a\nabcdefgh" << -1 << -1 << false << "a\nabcdefgh    ";
    // The selection covers "b", the line feed and "c". Once it is gone the caret is at column 1,
    // so 3 spaces reach column 4.
    QTest::newRow("selection replaced, not indented") << "ab\ncd" << 1 << 4 << false << "a   d";
    QTest::newRow("makefile gets a real tab") << "all:\n" << -1 << -1 << true << "all:\n\t";
}

void TestCodeView::tabInserts() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, makefile);
    QFETCH(QString, result);
    view->language = makefile ? Language::makefile() : Language::plain();
    load(text, anchor, position);
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->text(), result);
    // Qt uses Tab to move between widgets by default; the view has to consume the key and keep the
    // focus.
    QVERIFY(view->hasFocus());
}

void TestCodeView::completionOpensAfterTheDelay() {
    // The keyword starts with "al" but not with "alp", so it must be missing from the list once
    // three letters are typed.
    view->language = languageWith(QStringLiteral("c"), {QStringLiteral("alignas")});
    load(QStringLiteral("alphabet alpine beta\n"), -1);
    QTest::keyClicks(view, QStringLiteral("al"));
    QTest::qWait(afterCompletionDelay);
    QVERIFY2(!listShown(), "two characters are too short to open the list");

    QTest::keyClick(view, Qt::Key_P);
    QVERIFY(view->completionTimer()->isActive());
    QVERIFY(!listShown());
    QTRY_VERIFY_WITH_TIMEOUT(listShown(), afterCompletionDelay);
    // The fragment "alp" now stands in the text as well but is not offered as a completion of
    // itself.
    QCOMPARE(offered(), (QStringList{"alphabet", "alpine"}));
    QCOMPARE(view->completer()->popup()->currentIndex().row(), 0);

    // The first row is already selected, so one Down reaches "alpine", and Return replaces the
    // typed "alp" with it.
    QTest::keyClick(view->completer()->popup(), Qt::Key_Down);
    QTest::keyClick(view->completer()->popup(), Qt::Key_Return);
    QVERIFY(!listShown());
    QCOMPARE(view->text(), QStringLiteral("alphabet alpine beta\nalpine"));
    QCOMPARE(view->textCursor().position(), view->text().size());
    QTest::qWait(afterCompletionDelay);
    QVERIFY2(!listShown(), "choosing a word schedules no new completion");
}

// Each row types "alp", which would open the list by itself, and then one more key that either
// keeps the completion pending or cancels it.
void TestCodeView::completionNeedsAWordKey_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lastKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");

    QTest::newRow("letter") << "alp" << int(Qt::Key_H) << int(Qt::NoModifier) << true;
    QTest::newRow("digit") << "alp" << int(Qt::Key_2) << int(Qt::NoModifier) << true;
    QTest::newRow("shift does not matter") << "alp" << int(Qt::Key_H) << int(Qt::ShiftModifier) << true;
    QTest::newRow("alt held") << "alp" << int(Qt::Key_H) << int(Qt::AltModifier) << false;
    QTest::newRow("period cancels") << "alp" << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
    QTest::newRow("space cancels") << "alp" << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
    QTest::newRow("arrow cancels") << "alp" << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
}

void TestCodeView::completionNeedsAWordKey() {
    QFETCH(QString, typed);
    QFETCH(int, lastKey);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    // Words for every fragment the rows can leave before the caret.
    load(QStringLiteral("alp2x alphx alpHx\n"), -1);
    // These keys start the timer, so the rows that expect no list show that the last key stopped a
    // completion already pending.
    QTest::keyClicks(view, typed);
    QTest::keyClick(view, Qt::Key(lastKey), Qt::KeyboardModifiers(modifiers));
    // Checked before any waiting, because the timer is no longer active once it has fired.
    QCOMPARE(view->completionTimer()->isActive(), opens);
    QTest::qWait(afterCompletionDelay);
    QCOMPARE(listShown(), opens);
}

void TestCodeView::typingNarrowsTheList() {
    load(QStringLiteral("alphabet alpine alPine alPINE\n"), -1);
    QTest::keyClicks(view, QStringLiteral("alp"));
    QTRY_VERIFY_WITH_TIMEOUT(listShown(), afterCompletionDelay);
    // Matching respects case here: "alPine" and "alPINE" do not start with "alp".
    QCOMPARE(offered(), (QStringList{"alphabet", "alpine"}));
    // The key goes to the list but must also reach the text, which ends in "alpi" below.
    QTest::keyClick(view->completer()->popup(), Qt::Key_I);
    QVERIFY(listShown());
    QCOMPARE(offered(), QStringList{"alpine"});
    QTest::keyClick(view->completer()->popup(), Qt::Key_Escape);
    QVERIFY(!listShown());
    QCOMPARE(view->text(), QStringLiteral("alphabet alpine alPine alPINE\nalpi"));

    // A capital typed with Shift narrows too: the Shift press alone closes nothing.
    QTest::keyClicks(view, QStringLiteral(" al"));
    view->complete();
    // Every word starting with "al" is offered, capitals sorted before small letters. The "alpi"
    // typed a moment ago counts as a word of the text too.
    QCOMPARE(offered(), (QStringList{"alPINE", "alPine", "alphabet", "alpi", "alpine"}));
    QTest::keyClick(view->completer()->popup(), 'P', Qt::ShiftModifier);
    QVERIFY(listShown());
    QCOMPARE(offered(), (QStringList{"alPINE", "alPine"}));
}

// Text from an input method arrives as events without key presses, first as a preview and then
// committed. Only the committed part becomes document text, so it alone may schedule a completion.
void TestCodeView::inputMethodText() {
    load(QStringLiteral("alphabet alpine\n"), -1);
    QTest::keyClicks(view, QStringLiteral("alp"));
    QInputMethodEvent composing(QStringLiteral("h"), {});
    QCoreApplication::sendEvent(view, &composing);
    QVERIFY2(!view->completionTimer()->isActive(), "uncommitted text cancels the completion");
    QTest::qWait(afterCompletionDelay);
    QVERIFY(!listShown());

    // The commit makes the fragment "alph", which leaves "alphabet" as the single match.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("h"));
    QCoreApplication::sendEvent(view, &committed);
    QVERIFY(view->completionTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(listShown(), afterCompletionDelay);
    QCOMPARE(offered(), QStringList{"alphabet"});
}

void TestCodeView::completeOnDemand() {
    // With the SQL traits a small "s" matches keywords in capitals, unlike the case-sensitive
    // matching in the narrowing test.
    view->language = languageWith(QStringLiteral("sql"), {QStringLiteral("SELECT"), QStringLiteral("SET")});
    load(QStringLiteral("x s"), -1);
    view->complete();
    QVERIFY2(listShown(), "on demand, one character is enough");
    QCOMPARE(offered(), (QStringList{"SELECT", "SET"}));
    QTest::keyClick(view->completer()->popup(), Qt::Key_E);
    QCOMPARE(offered(), (QStringList{"SELECT", "SET"}));
    QTest::keyClick(view->completer()->popup(), Qt::Key_L);
    QCOMPARE(offered(), QStringList{"SELECT"});
    QTest::keyClick(view->completer()->popup(), Qt::Key_Return);
    // The accepted word replaces the whole typed fragment, including its case, and does not just
    // append the missing letters.
    QCOMPARE(view->text(), QStringLiteral("x SELECT"));

    load(QStringLiteral("nothing zz"), -1);
    // Control with Space asks for completion. Nothing else starts with "zz", so no list opens, and
    // no space may be inserted either.
    QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!listShown());
    QCOMPARE(view->text(), QStringLiteral("nothing zz"));
}

void TestCodeView::activeRowBand() {
    const QColor band(0x12, 0x34, 0x56);
    // The colour is stored as alpha, red, green, blue: FF is opaque and 12, 34, 56 match the
    // colour above. The value exceeds a signed 32-bit integer, hence the 64-bit type.
    Preferences::shared().setValue(QStringLiteral("activeLineColor"), qint64(0xFF123456));
    // 60 times 5 characters make 300, far too wide for a 500 pixel view, so position 250 falls on
    // a later visual row than position 3.
    const QString longLine = QString(QStringLiteral("word ")).repeated(60);
    load(longLine + QStringLiteral("\nshort\n"), 3);
    const QRect firstRow = view->activeRowRect();
    QCOMPARE(firstRow.left(), 0);
    QCOMPARE(firstRow.width(), view->viewport()->width());

    // Wrapped: only the visual row of the caret, not the whole paragraph.
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(250);
    view->setTextCursor(cursor);
    const QRect laterRow = view->activeRowRect();
    QCOMPARE(laterRow.height(), firstRow.height());
    QVERIFY(laterRow.top() >= firstRow.bottom());

    // After the final line feed: the empty last row, below the row of "short".
    cursor.setPosition(longLine.size() + 1);
    view->setTextCursor(cursor);
    const QRect shortRow = view->activeRowRect();
    cursor.movePosition(QTextCursor::End);
    view->setTextCursor(cursor);
    const QRect lastRow = view->activeRowRect();
    // QRect's bottom() is the last pixel row inside the rectangle, so adjacent rows differ by one.
    QCOMPARE(lastRow.top(), shortRow.bottom() + 1);
    QCOMPARE(lastRow.height(), shortRow.height());

    // Painted under the text across the whole width.
    const QImage image = view->viewport()->grab().toImage();
    // The grabbed image may have more pixels than the viewport on a scaled display, so the row's
    // centre is converted to image pixels.
    const int y = lastRow.center().y() * image.height() / view->viewport()->height();
    QCOMPARE(QColor(image.pixel(image.width() - 2, y)), band);
    QCOMPARE(QColor(image.pixel(1, y)), band);
    // The caret has left the first row, so its band must be gone.
    QVERIFY(QColor(image.pixel(image.width() - 2, firstRow.center().y())) != band);

    Preferences::shared().setValue(QStringLiteral("activeLineEnabled"), false);
    QVERIFY(view->activeRowRect().isEmpty());
    QVERIFY(QColor(view->viewport()->grab().toImage().pixel(image.width() - 2, y)) != band);
    // The preferences outlive this view, so the keys are removed to give later tests the defaults
    // again.
    Preferences::shared().remove(QStringLiteral("activeLineEnabled"));
    Preferences::shared().remove(QStringLiteral("activeLineColor"));
}

void TestCodeView::activeRowBandFollowsScrolling() {
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    load(lines.join(u'\n'), 0);
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(lines.mid(0, 200).join(u'\n').size() + 3);
    view->setTextCursor(cursor);
    view->centerCursor();
    const QRect band = view->activeRowRect();
    QVERIFY(band.top() <= view->cursorRect().top() && band.bottom() >= view->cursorRect().bottom());

    for (int position : {0, int(view->text().size())}) { // far above, then far below the viewport
        cursor.setPosition(position);
        view->setTextCursor(cursor);
        view->verticalScrollBar()->setValue(position == 0 ? 150 : 50);
        QVERIFY(view->activeRowRect().isEmpty());
    }
}

QTEST_MAIN(TestCodeView)
#include "tst_CodeView.moc"
