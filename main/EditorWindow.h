#pragma once

#include "document/Document.h"
#include "platform/TextRange.h"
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
class Dialogs;
class DiskWatch;
class ElidedLabel;
class FindBar;
class FoldedPreviewPanel;
class LineRuler;
class ProgressiveLoad;
class Preferences;
class QTimer;
class QWidget;
class ReloadBar;
class SyntaxColoring;

// One open document on screen: the Document and its page (shown by WindowFrame as a tab) with
// the text view and gutter, the find bar, the folded preview, the reload bar and the status
// line; it asks the user the questions of saving and closing.
class EditorWindow : public QObject {
    Q_OBJECT
public:
    // Without `preferences` or `dialogs` the window uses the shared ones, looked up at each use.
    explicit EditorWindow(std::optional<QString> path = {}, TextFile file = TextFile(),
                          std::optional<FileDigest> saved = {},
                          QString untitledName = QStringLiteral("Untitled"), Preferences* preferences = nullptr,
                          Dialogs* dialogs = nullptr);
    explicit EditorWindow(Document document, Preferences* preferences = nullptr, Dialogs* dialogs = nullptr);
    ~EditorWindow() override;

    // The document's page; its windowTitle is fileName() + "[*]", its windowModified dirty().
    QWidget* page() const;
    CodeView* codeView() const { return codeView_; }
    LineRuler* lineRuler() const { return lineRuler_; }
    FindBar* findBar() const { return findBar_; }
    FoldedPreviewPanel* foldedPreview() const { return foldedPreview_; }
    ReloadBar* reloadBar() const { return reloadBar_; }
    ElidedLabel* status() const { return status_; }

    // Text, saved state, line index, language and spans; kept in step with the text view edit
    // by edit.
    const Document& document() const { return document_; }
    const QString& text() const { return document_.text(); }
    // Normalised absolute path with symbolic links resolved; absent for an untitled document.
    const std::optional<QString>& path() const { return document_.path(); }
    bool dirty() const { return document_.dirty(); }
    bool pristine() const { return document_.pristine(); }
    QString fileName() const { return document_.fileName(); }
    bool isFolded() const;
    // A long file is still filling the text view, which is read-only until then; the document
    // already holds the whole text. No command waits for the load with the window frozen: what
    // reads the text reads the document's, and what needs the whole text in the view (an edit,
    // a selection past what is in) waits in CodeView::whenLoaded while the event loop turns.
    bool loading() const;

    const Language& language() const { return document_.language(); }
    SyntaxGrammar grammar() const { return SyntaxGrammar(language()); }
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
    double fontSize() const { return fontSize_; }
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
    Preferences& preferences() const;
    Dialogs& dialogs() const;
    void buildInterface();
    void noteChange(int from, int removed, int added);
    // The text view breaks lines at more than LF; where the document's text holds such a
    // break, the text as the view holds it is the document's from then on. Needs no view text,
    // so a long file's document takes it before the view has it all.
    void adoptViewText();
    void noteColoured();
    // Selects the range, scrolls it into view and gives the text view the focus.
    void reveal(TextRange range);
    void textDidChange();
    void textViewDidChangeSelection();
    void highlightBraces();
    // Compares the file on disk with the saved bytes and shows or hides the reload bar; `quick`
    // trusts an unchanged size and modification time.
    void checkDisk(bool quick);
    // Takes in what is on disk as one undoable edit; it becomes the saved text and bytes.
    void reloadFromDisk();
    void keepMine();
    // Asks whether an existing file that is not this document's may be replaced.
    bool confirmReplace(const QString& location);
    void alert(const QString& message, const QString& informative);
    void showFold(bool all);

    Document document_;
    Preferences* preferences_ = nullptr;
    Dialogs* dialogs_ = nullptr;

    QPointer<QWidget> page_;
    CodeView* codeView_ = nullptr;
    LineRuler* lineRuler_ = nullptr;
    FindBar* findBar_ = nullptr;
    FoldedPreviewPanel* foldedPreview_ = nullptr;
    ReloadBar* reloadBar_ = nullptr;
    ElidedLabel* status_ = nullptr;
    QTimer* highlightWork_ = nullptr;
    DiskWatch* diskWatch_ = nullptr;
    SyntaxColoring* coloring_ = nullptr;
    ProgressiveLoad* loader_ = nullptr;

    double fontSize_ = 13;
    // The last message said while a load fills the view, shown beside its progress till the end.
    QString loadingNote_;
    // A fold waiting for the colouring under way to bring the spans.
    QMetaObject::Connection foldWaiting_;
    // Set while construction applies the preferences to the still empty text view.
    bool building_ = false;
    // The caret, anchor and text generation last reported; Qt reports a move twice.
    std::array<quint64, 3> selectionSeen_{};
};
