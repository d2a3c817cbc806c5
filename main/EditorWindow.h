#pragma once

#include "platform/TextRange.h"
#include "structure/FoldRegion.h"
#include "syntax/Language.h"
#include "syntax/SyntaxGrammar.h"
#include "syntax/Token.h"
#include "text/TextFile.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <optional>

class CodeView;
class DiskWatch;
class ElidedLabel;
class LineRuler;
class ProgressiveLoad;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class ReloadBar;
struct SearchPattern;
class QWidget;
class SyntaxColoring;

// One open document: its page (shown by WindowFrame as a tab), its text view and gutter, the
// find and folded-preview panels, the document's saved state, and the save and close flows.
class EditorWindow : public QObject {
    Q_OBJECT
public:
    explicit EditorWindow(std::optional<QString> path = {}, TextFile file = TextFile(),
                          std::optional<QByteArray> bytes = {},
                          QString untitledName = QStringLiteral("Untitled"));
    ~EditorWindow() override;

    // The document's page; its windowTitle is fileName() + "[*]", its windowModified dirty().
    QWidget* page() const;

    // Views, built once at construction.
    CodeView* editor = nullptr;
    LineRuler* gutter = nullptr;
    QWidget* editorArea = nullptr;
    ElidedLabel* status = nullptr;
    QLineEdit* query = nullptr;
    QLineEdit* replacement = nullptr;
    QCheckBox* caseBox = nullptr;
    QCheckBox* regexBox = nullptr;
    QWidget* searchPanel = nullptr;
    QWidget* foldPanel = nullptr;
    QPlainTextEdit* foldText = nullptr;

    // Document state.
    const QString untitledName;
    // Only its newline style and byte-order mark are used after creation: every save uses them.
    TextFile file;
    QString savedText;
    // Exactly the bytes last read from or written to path(); the baseline of the outside-change check.
    std::optional<QByteArray> savedBytes;

    // The regions the folded preview shows; empty while it is not showing.
    QList<FoldRegion> foldedRegions;
    std::optional<TextRange> lastSearchRange;
    QString lastSearchKey;
    double fontSize = 13;

    // Normalised absolute path with symbolic links resolved; absent for an untitled document.
    const std::optional<QString>& path() const { return path_; }
    // The editor's current text (LF line breaks), copied once per edit. Finishes loading first.
    const QString& text() const;
    // A long file is still filling the text view (read-only until then).
    bool loading() const;
    // Puts the rest of a loading file in now; nothing when loaded.
    void finishLoading() const;
    // Text differs from savedText under canonical equivalence; decided once per edit.
    bool dirty() const;
    // Untitled, unchanged and empty: gives way to the first file opened.
    bool pristine() const;
    QString fileName() const;
    bool isFolded() const;

    const Language& language() const;
    SyntaxGrammar grammar() const { return SyntaxGrammar(language_); }
    // Leaves the folded preview, re-colours at once and refreshes the status line.
    void setLanguage(const Language& language);

    // Save (as = false) or Save As… (as = true); false when cancelled, refused or failed.
    bool save(bool as);
    // True when the document may close: clean, saved now, or the changes discarded.
    bool confirmClose();
    bool windowShouldClose();
    // Stores the frame under "windowFrame" and leaves the registry.
    void windowWillClose();
    void ensureTabBarVisible();

    // Re-colours the whole document now (cancelling a pending deferred one) and re-marks brackets.
    void recolor();
    // Whether a re-colouring is waiting for the pause after an edit or for its spans.
    bool recolorPending() const;
    // The single refresh of the status line, title and modified mark.
    void updateStatus(const std::optional<QString>& message = {});
    // The token colour in force, read from the preferences on every call.
    QColor color(Token token) const;
    // Sets the formats of blocks not yet painted, as painting them would.
    void applyColorsEverywhere();

    bool dark() const;
    bool wrap() const;
    QFont editorFont() const;
    void applyPreferences();
    void loadFontPreference();
    void applyFont();
    // +1 Zoom In, −1 Zoom Out, 0 Actual Size; this window only, no preference written.
    void zoom(double change);
    void windowDidResize();

    // Longest text that is syntax-coloured.
    static constexpr qsizetype colorLimit = 2'000'000;
    // Re-colouring waits this long after the last edit.
    static constexpr int recolorDelayMs = 120;
    // The find field searches this long after the last keystroke typed into it.
    static constexpr int typingPauseMs = 300;

signals:
    // After every re-colouring, once the colours of the whole text are in.
    void recolored();

public slots:
    void showSearch();
    void hideSearch();
    void findNext();
    void findPrevious();
    void replaceOne();
    void replaceAll();
    // Leaves the folded preview; nothing when it is not showing.
    void unfold();
    void selectLine();
    void goToLine();
    void navigateSymbols();
    // The folded preview with the block at the caret (all = false) or every block collapsed.
    void fold(bool all);
    void unfoldAction();
    void newWindowForTab();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInterface();
    void noteChange(int from, int removed, int added);
    // The query compiled from the find panel; none (after showing the panel or the error) when
    // the query is empty or not a valid expression.
    std::optional<SearchPattern> pattern();
    // `typing`: the search after a pause in typing into the find field, which keeps the match
    // under the selection while it still matches and leaves the keyboard focus where it is.
    void find(bool forward, bool typing = false);
    // Selects the range and scrolls it into view.
    void select(TextRange range);
    // select(), and gives the text view the focus.
    void reveal(TextRange range);
    void textDidChange();
    void textViewDidChangeSelection();
    void highlightBraces();
    // Compares the file on disk with savedBytes and shows or hides the reload bar; `quick`
    // trusts an unchanged size and modification time.
    void checkDisk(bool quick);
    // Takes in what is on disk as one undoable edit; it becomes the saved text and bytes.
    void reloadFromDisk();
    void keepMine();
    // Asks whether an existing file that is not this document's may be replaced.
    bool confirmReplace(const QString& location);
    bool writeFile(const QString& path, const QByteArray& bytes);
    void alert(const QString& message, const QString& informative);

    std::optional<QString> path_;
    QPointer<QWidget> page_;
    QWidget* findHost_ = nullptr;
    Language language_;
    QTimer* highlightWork_ = nullptr;
    QTimer* typingSearch_ = nullptr;
    ReloadBar* reloadBar_ = nullptr;
    DiskWatch* diskWatch_ = nullptr;
    SyntaxColoring* coloring_ = nullptr;
    ProgressiveLoad* loader_ = nullptr;

    // Set while construction applies the preferences to the still empty text view.
    bool building_ = false;
    // Edits counted since construction; keys the copies of the text and the dirty decision.
    quint64 edits_ = 0;
    mutable std::optional<quint64> textEdit_;
    mutable QString text_;
    mutable std::optional<quint64> dirtyEdit_;
    std::array<quint64, 3> selectionSeen_{};
    mutable bool dirty_ = false;
};
