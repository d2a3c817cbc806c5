/*
 * Keeps the list of open documents and carries each requested file to a visible page. A path goes
 * through open() to openNow(), which raises the document already holding it, shows a shorter file
 * at once through showOpened(), or starts a BackgroundOpen whose signal resumes in
 * openedInBackground(). While opening_ is set, further paths queue in waiting_, which keeps their
 * order. create() registers a document and gives its page a tab or a new frame; remove()
 * unregisters it and leaves the follow-up to a later turn of the event loop. Launch, reopen and
 * quit work on the same list.
 */
#include "app/AppDelegate.h"

#include "app/BackgroundOpen.h"
#include "app/DocumentCommands.h"
#include "app/StandardCommands.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/FilePath.h"
#include "platform/RecentDocuments.h"
#include "platform/RectText.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"
#include "text/OpenedFile.h"

#include <QApplication>
#include <QDir>
#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {
// Written by applicationShouldTerminate() and read by place(), both through RectText, so the two
// must agree on key and format.
const QString windowFrameKey = QStringLiteral("windowFrame");
} // namespace

AppDelegate::AppDelegate(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences), appearance_(*this, preferences), languages_(*this, commands_) {
    DocumentCommands::add(commands_, *this);
    StandardCommands::add(commands_, *this);
    appearance_.add(commands_);
    languages_.add(commands_);
    DocumentRegistry::setShared(this);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

// A filter on the application object sees the events of every object in its thread, hence the test
// on `watched`. The event is consumed even when it carries no local path.
bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FileOpen && watched == QCoreApplication::instance()) {
        if (const QString path = static_cast<QFileOpenEvent*>(event)->file(); !path.isEmpty())
            open(path);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

AppDelegate::~AppDelegate() {
    if (DocumentRegistry::shared() == this)
        DocumentRegistry::setShared(nullptr);
    // The list is emptied before the windows are deleted: a remove() arriving from a dying window
    // then finds nothing and returns, instead of scheduling a second deletion.
    const QList<EditorWindow*> open = documents_;
    documents_.clear();
    qDeleteAll(open);
}

// A second call for the same document does nothing. Deletion is deferred because the call may come
// from the document's own code, which still has to return.
void AppDelegate::remove(EditorWindow* document) {
    if (documents_.removeAll(document) == 0)
        return;
    if (initialBlank_ == document)
        initialBlank_ = nullptr;
    document->deleteLater();
    // After the closing page has left its frame, so the check sees what remains.
    QTimer::singleShot(0, this, &AppDelegate::afterRemove);
}

void AppDelegate::afterRemove() {
    if (EditorWindow* document = current())
        document->ensureTabBarVisible();
    // With no document left its window is gone too, and a Linux application has no dock to come
    // back from: it quits, unless a document was opened meanwhile.
    if (quitsAfterLastWindowClosed_ && documents_.isEmpty())
        QCoreApplication::quit();
}

EditorWindow* AppDelegate::initialBlank() const { return initialBlank_; }

void AppDelegate::newTab() { create(std::nullopt, TextFile(QString()), std::nullopt, true); }

void AppDelegate::newWindow() { create(std::nullopt, TextFile(QString()), std::nullopt, false); }

// Maps the active frame's page back to its document. The result is null without an active frame,
// and also for a page whose document has already left documents_, as happens between remove() and
// the page's closing.
EditorWindow* AppDelegate::current() const {
    WindowFrame* frame = WindowFrame::active();
    QWidget* page = frame ? frame->currentPage() : nullptr;
    if (!page)
        return nullptr;
    for (EditorWindow* document : documents_)
        if (document->page() == page)
            return document;
    return nullptr;
}

void AppDelegate::open(const QString& path) {
    const QString normalized = FilePath::normalized(path);
    // A path already being read or waiting is dropped, so asking twice gives one window. Other
    // paths wait even if they are short or already open, since handling them now would break the
    // order.
    if (opening_) {
        if (opening_->path() != normalized && !waiting_.contains(normalized))
            waiting_.append(normalized);
        return;
    }
    openNow(normalized);
}

void AppDelegate::openNow(const QString& normalized) {
    for (EditorWindow* document : documents_) {
        if (document->path() == normalized) {
            bringToFront(document);
            return;
        }
    }
    if (BackgroundOpen::worthIt(normalized)) {
        opening_ = new BackgroundOpen(normalized, this);
        // The reading thread is already running here, but its finish is delivered as a queued call
        // to this thread, so connecting after construction can't miss it.
        connect(opening_, &BackgroundOpen::opened, this, &AppDelegate::openedInBackground);
        return;
    }
    showOpened(normalized, OpenedFile::open(normalized), std::nullopt, std::nullopt);
}

void AppDelegate::openedInBackground() {
    const std::unique_ptr<BackgroundOpen> done(opening_);
    // Cleared before anything else is opened, because openNow() sets it again for the next long
    // file. `done` keeps the finished object alive until this function ends, which the path
    // reference passed below relies on.
    opening_ = nullptr;
    showOpened(done->path(), done->takeFile(), done->takeIndex(), done->takeDigest());
    // Stops as soon as another long file starts. With a short, a long and a short file waiting,
    // the first is shown, the second starts reading, and the third stays queued until the second's
    // own signal brings control back here.
    while (!opening_ && !waiting_.isEmpty())
        openNow(waiting_.takeFirst());
    // Reached with the flag set once the files given at launch have been dealt with. If all of
    // them were refused, documents_ is empty and the blank document is made after all.
    if (!opening_ && blankUnlessOpened_) {
        blankUnlessOpened_ = false;
        if (documents_.isEmpty())
            makeInitialBlank();
    }
}

void AppDelegate::showOpened(const QString& normalized, const Result<OpenedFile>& read,
                             std::optional<LineIndex> index, std::optional<FileDigest> saved) {
    if (!read) {
        Dialogs::Alert alert;
        alert.message = OpenedFile::refusalTitle(normalized);
        alert.informative = read.error().description;
        WindowFrame* frame = WindowFrame::active();
        Dialogs::shared().runAlert(alert, frame);
        return;
    }
    EditorWindow* blank = current();
    // The launch blank gives way only if it is current, untouched and alone in its frame. Blanks
    // from newTab() or newWindow() are not recorded in initialBlank_ and so are not replaced.
    const bool replace = blank && blank == initialBlank_ && blank->pristine() && blank->page() &&
                         WindowFrame::of(blank->page()) && WindowFrame::of(blank->page())->count() == 1;
    // A file read in the background arrives with its digest, its bytes already dropped; one read
    // directly still has its bytes and is hashed here.
    if (!saved)
        saved = FileDigest(read->bytes);
    EditorWindow* document = create(read->path, read->file, std::move(saved), true, std::move(index), read->stamp);
    // The blank is closed after the new page has joined its frame. Closing it first would leave
    // that frame without a page and no current document for create() to put the tab beside.
    if (replace) {
        if (WindowFrame* frame = WindowFrame::of(blank->page()))
            frame->closePage(blank->page());
        initialBlank_ = nullptr;
    }
    bringToFront(document);
    RecentDocuments().add(normalized);
}

EditorWindow* AppDelegate::create(std::optional<QString> url, TextFile file, std::optional<FileDigest> saved,
                                  bool tabbed, std::optional<LineIndex> index, std::optional<FileStamp> stamp) {
    // Taken before the new page is placed, since showing it can change what current() gives.
    EditorWindow* before = current();
    if (!url)
        ++untitledCount_;
    // The counter only grows, so a number is not reused after its document closes: the first blank
    // raises it to 1 and is "Untitled", the second raises it to 2 and is "Untitled 2".
    const QString untitledName =
        untitledCount_ < 2 ? QStringLiteral("Untitled") : QStringLiteral("Untitled %1").arg(untitledCount_);
    auto* document = new EditorWindow(
        Document(std::move(url), std::move(file), std::move(saved), untitledName, std::move(index), std::move(stamp)));
    documents_.append(document);
    if (QWidget* page = document->page()) {
        // Without a current document, or with one that has no frame, a tabbed request falls
        // through to a window of its own.
        WindowFrame* frame = tabbed && before ? WindowFrame::of(before->page()) : nullptr;
        if (frame) {
            frame->addPage(page, before->page());
        } else {
            frame = new WindowFrame;
            frame->addPage(page);
            place(frame);
        }
        bringToFront(document);
    }
    return document;
}

void AppDelegate::bringToFront(EditorWindow* document) {
    QWidget* page = document->page();
    WindowFrame* frame = WindowFrame::of(page);
    if (!frame)
        return;
    frame->bringToFront(page);
    if (document->codeView())
        document->codeView()->setFocus();
    document->ensureTabBarVisible();
}

void AppDelegate::place(WindowFrame* frame) const {
    const std::optional<QString> stored = preferences_.text(windowFrameKey);
    const std::optional<QRect> rect = stored ? RectText::parse(*stored) : std::nullopt;
    // A rectangle left from a screen that is gone would put the window out of reach.
    if (rect && QGuiApplication::screenAt(rect->center())) {
        frame->setGeometry(*rect);
        return;
    }
    frame->resize(1050, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = frame->geometry();
        placed.moveCenter(screen->availableGeometry().center());
        const QPoint corner = screen->availableGeometry().topLeft();
        // Centring can push the corner off a small screen. With 1024 by 600 available at the
        // origin, a 1050 by 700 frame would start at -13, -50; the clamp moves it to 0, 0, so the
        // excess goes off the right and bottom edges.
        placed.moveTopLeft({std::max(placed.x(), corner.x()), std::max(placed.y(), corner.y())});
        frame->setGeometry(placed);
    }
}

void AppDelegate::openHandedOver(const QStringList& paths) {
    for (const QString& path : paths)
        open(path);
}

void AppDelegate::makeInitialBlank() {
    initialBlank_ = create(std::nullopt, TextFile(QString()), std::nullopt, true);
}

void AppDelegate::buildMenus() {
    if (mainMenu_)
        return;
    // A reference to the member, so the lambdas below still have a valid target after this
    // function returns.
    const CommandRegistry& commands = commands_;
    mainMenu_ = std::make_unique<MainMenu>(
        commands_, QHash<QString, MainMenu::Filler>{
                       {QStringLiteral("Open Recent"),
                        [&commands](QMenu* menu) { DocumentCommands::listRecent(menu, commands); }},
                       {QStringLiteral("Window"), [&commands](QMenu* menu) { StandardCommands::listWindows(menu, commands); }},
                   });
    languages_.setMenu(mainMenu_->menu(QStringLiteral("Syntax")));
}

MainMenu* AppDelegate::mainMenu() const { return mainMenu_.get(); }

void AppDelegate::applicationDidFinishLaunching(const QStringList& arguments) {
    const QStringList files = fileArguments(arguments);
    // A long first file starts reading before the menus are built: its window comes only once it
    // is read, from the event loop, and the menus are there by then. Any other window needs them
    // at once.
    const bool readFirst = !files.isEmpty() && BackgroundOpen::worthIt(FilePath::normalized(files.first()));
    if (readFirst)
        open(files.first());
    buildMenus();
    // Starts at 1 when the first file is already being read. The later ones then go into waiting_
    // through open().
    for (qsizetype i = readFirst ? 1 : 0; i < files.size(); ++i)
        open(files[i]);
    if (opening_)
        blankUnlessOpened_ = true;
    else if (documents_.isEmpty())
        makeInitialBlank();
}

void AppDelegate::applicationShouldHandleReopen() {
    if (!documents_.isEmpty()) {
        if (EditorWindow* document = current())
            bringToFront(document);
        else
            bringToFront(documents_.first());
        return;
    }
    makeInitialBlank();
}

bool AppDelegate::applicationShouldTerminate() {
    // A second Quit while the first is still asking would ask every question again.
    if (terminating_)
        return false;
    const QScopedValueRollback<bool> asking(terminating_, true);
    // Asking can run an event loop in which documents close. The copy keeps the iteration steady,
    // the QPointer turns null for a deleted document, and the contains() test skips one that is
    // removed but not yet deleted.
    const QList<QPointer<EditorWindow>> asked(documents_.begin(), documents_.end());
    for (const QPointer<EditorWindow>& document : asked) {
        if (!document || !documents_.contains(document.data()) || !document->dirty())
            continue;
        bringToFront(document);
        if (!document->confirmClose())
            return false;
    }
    if (EditorWindow* document = current())
        if (WindowFrame* frame = WindowFrame::of(document->page()))
            preferences_.setValue(windowFrameKey, RectText::format(frame->geometry()));
    return true;
}

void AppDelegate::terminate() {
    // Every document has answered. quit() would close each window once more, and each window
    // would then ask again about the changes the user just chose not to save; exit() only ends
    // the event loop, so nothing is asked twice and no closing window overwrites the frame
    // stored above.
    if (applicationShouldTerminate())
        QCoreApplication::exit(0);
}

QStringList AppDelegate::fileArguments(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        // The desktop's recent list starts us with file URIs ("kelpad %u").
        const QUrl url(argument);
        if (argument.startsWith(QLatin1String("file://")) && url.isLocalFile())
            files.append(url.toLocalFile());
        else
            files.append(QDir::current().absoluteFilePath(argument));
    }
    return files;
}
