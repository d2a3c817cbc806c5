#pragma once

#include "app/AppearanceCommands.h"
#include "app/CommandRegistry.h"
#include "app/LanguageCommands.h"
#include "app/MainMenu.h"
#include "main/DocumentRegistry.h"
#include "platform/FileDigest.h"
#include "platform/Preferences.h"
#include "text/LineIndex.h"
#include "text/OpenedFile.h"
#include "text/TextFile.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class BackgroundOpen;
class EditorWindow;
class WindowFrame;

// The application: starts up, keeps the ordered registry of open documents, decides which one is
// current, where a new document's page goes (a tab after the current one, or a window of its own)
// and when the blank document made at launch gives way, and asks the save questions at quit.
class AppDelegate : public QObject, public DocumentRegistry {
    Q_OBJECT
public:
    // Installs itself as the shared DocumentRegistry. The preferences must outlive it.
    explicit AppDelegate(Preferences& preferences = Preferences::shared(), QObject* parent = nullptr);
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
    // cannot be read or decoded is alerted ("Couldn't open NAME") and changes nothing. A long
    // file is read and decoded on another thread and its window comes when that is done; files
    // opened meanwhile wait their turn, so documents still come in the order asked.
    void open(const QString& path);
    // A long file is being read; its window (or its alert) is still to come.
    bool opening() const { return opening_ != nullptr; }
    // `index`: the line index of exactly file.text, when one was built already; `stamp`: the
    // file's stamp just before it was read.
    EditorWindow* create(std::optional<QString> url = std::nullopt, TextFile file = TextFile(),
                         std::optional<FileDigest> saved = std::nullopt, bool tabbed = true,
                         std::optional<LineIndex> index = std::nullopt, std::optional<FileStamp> stamp = std::nullopt);

    void newWindow();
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
    // Every command of the menu bar, registered once; tests and the menu run them by id.
    const CommandRegistry& commands() const { return commands_; }

protected:
    // Files handed to the application (dropped on a frame) open as Open… opens them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringToFront(EditorWindow* document);
    // open() once every earlier open is done.
    void openNow(const QString& normalized);
    void openedInBackground();
    // The window of a file read, or the alert saying why it cannot be opened.
    // `saved`: the digest of the bytes read, when already taken (they may be gone).
    void showOpened(const QString& normalized, const Result<OpenedFile>& read, std::optional<LineIndex> index,
                    std::optional<FileDigest> saved);
    void place(WindowFrame* frame) const;
    void makeInitialBlank();
    void afterRemove();

    QList<EditorWindow*> documents_;
    QPointer<EditorWindow> initialBlank_;
    qint64 untitledCount_ = 0;
    bool quitsAfterLastWindowClosed_ = true;
    bool terminating_ = false;
    BackgroundOpen* opening_ = nullptr;
    QStringList waiting_;
    // Launching found nothing open yet but a file still being read: the blank document waits
    // for its outcome.
    bool blankUnlessOpened_ = false;
    Preferences& preferences_;
    CommandRegistry commands_;
    AppearanceCommands appearance_;
    LanguageCommands languages_;
    // Last, so the menus go before the commands their items send.
    std::unique_ptr<MainMenu> mainMenu_;
};
