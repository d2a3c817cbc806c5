#pragma once

#include "app/MainMenu.h"
#include "main/DocumentRegistry.h"
#include "text/TextFile.h"

#include <QByteArray>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class EditorWindow;
class QAction;
class QColor;
class QFont;
class WindowFrame;

// The application: starts up, keeps the ordered registry of open documents, decides which one is
// current, where a new document's page goes (a tab after the current one, or a window of its own)
// and when the blank document made at launch gives way, and asks the save questions at quit.
class AppDelegate : public QObject, public DocumentRegistry {
    Q_OBJECT
public:
    // Installs itself as the shared DocumentRegistry.
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    QList<EditorWindow*> documents() const override { return documents_; }
    // Drops the document from the registry (its page is closing) and deletes it soon after.
    void remove(EditorWindow* document) override;
    void newTab() override;

    // The document of the key frame's current tab (or of the frame an active dialog belongs to).
    EditorWindow* current() const;
    EditorWindow* initialBlank() const;
    qint64 untitledCount() const { return untitledCount_; }

    // Opens a file, or brings the document that already holds it to the front. A file that
    // cannot be read or decoded is alerted ("Couldn't open NAME") and changes nothing.
    void open(const QString& path);
    EditorWindow* create(std::optional<QString> url = std::nullopt, TextFile file = TextFile(),
                         std::optional<QByteArray> bytes = std::nullopt, bool tabbed = true);

    void newWindow();
    // The Open panel: every chosen file is opened, in the panel's order.
    void openFiles();
    void openRecent(const QString& path);
    void clearRecent();
    // Files handed over by another launch, in order; each failure alerted on its own.
    void openHandedOver(const QStringList& paths);

    // The arguments after the program path: every one not beginning with "-" is opened, in
    // order; then a blank document is made when nothing is open.
    void applicationDidFinishLaunching(const QStringList& arguments);
    // A later launch without files: a blank document when none is open, else the key frame
    // comes to the front.
    void applicationShouldHandleReopen();
    // Asks every modified document, in registry order, whether to save; the first refusal
    // cancels (false). Otherwise stores the current frame's rectangle and gives true.
    bool applicationShouldTerminate();
    // Quit: when every document agreed, ends the event loop without closing the windows again.
    void terminate();

    // With no window left, quit (as a desktop application on Linux does) unless switched off.
    void setQuitsAfterLastWindowClosed(bool quits) { quitsAfterLastWindowClosed_ = quits; }

    // The arguments that name files (not beginning with "-"), as absolute paths against the
    // working directory (a file:// URI as its path), in order.
    static QStringList fileArguments(const QStringList& arguments);

    // The menu bar, built on the first call and shown by every frame.
    void buildMenus();
    MainMenu* mainMenu() const;
    // An item whose command the application carries out: the item's objectName names the command
    // ("save", "chooseTheme"), its data is the represented object (a name or a recent file's path).
    QAction* addMenuItem(QMenu* menu, const QString& title, const QString& action,
                         const QVariant& represented = {});
    // Carries out the command of an item made by addMenuItem.
    void perform(const QAction* item);
    // Whether the item is enabled now; sets the check mark of the items that carry one.
    bool validateMenuItem(QAction* item) const;
    // Refills the Open Recent submenu from the recent-documents list as it opens.
    void menuNeedsUpdate(QMenu* menu);
    void about();

    // Commands of the current document; each does nothing when there is none.
    void save();
    void saveAs();
    // Closes the current tab as its close button does, asking to save a modified document.
    void closeTab();
    void selectLine();
    // Leaves the folded preview first, then offers completions in the editor.
    void completeWord();
    void find();
    void next();
    void previous();
    void goToLine();
    void goToSymbol();
    void foldCurrent();
    void foldAll();
    void unfoldAll();

    // Appearance commands: each writes a preference and has every open window re-apply it
    // (zoom changes the current window only).
    void toggleDark();
    void toggleWrap();
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void chooseFont();
    // A font picked in the font panel: stores its family and its size clamped to 9…48, then
    // every window re-reads the font (replacing any zoom).
    void changeEditorFont(const QFont& font);
    void resetEditorFont();
    void chooseTheme(const QString& name);
    void toggleActiveLine();
    void chooseActiveLineColor();
    void resetActiveLineColor();
    void chooseSyntaxColor(const QString& kind);
    // A colour picked in the colour panel: stored as 0xRRGGBB under syntaxColorKey, if any.
    void changeSyntaxColor(const QColor& color);
    void resetSyntaxColors();

    // Language commands and the Syntax menu.
    void chooseLanguage(const QString& name);
    void detectLanguage();
    void importLanguage();
    void removeCustomLanguages();
    void rebuildSyntaxMenu();

    // The Syntax submenu; the menu bar owns it.
    QPointer<QMenu> syntaxMenu;
    // The preference key the colour panel is editing; none while panel changes are to be ignored.
    std::optional<QString> syntaxColorKey;

protected:
    // Files handed to the application (dropped on a frame) open as Open… opens them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringToFront(EditorWindow* document);
    // Opens the shared colour panel on the colour, its picks going to changeSyntaxColor.
    void showColorPanel(const QColor& color);
    void place(WindowFrame* frame) const;
    void makeInitialBlank();
    void afterRemove();

    QList<EditorWindow*> documents_;
    QPointer<EditorWindow> initialBlank_;
    qint64 untitledCount_ = 0;
    bool quitsAfterLastWindowClosed_ = true;
    bool terminating_ = false;
    std::unique_ptr<MainMenu> mainMenu_;
};
