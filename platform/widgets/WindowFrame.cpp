/*
 * Holds pages as tabs in top-level frames and moves them between frames. All frames share two
 * static lists: the frames by latest activation, from which the key frame is chosen, and the menus
 * that a new frame puts in its menu bar. addPage installs an event filter on the page and takePage
 * removes it; through it, title and modified changes reach the tab text and the frame's title. A
 * removed tab triggers a delayed check that closes the frame if it is still empty by then.
 */
#include "platform/widgets/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace {
// The frames in activation order, most recent first: the "main window" when none is active.
QList<WindowFrame*>& recency() {
    static QList<WindowFrame*> frames;
    return frames;
}

// Guarded pointers, since the menus are not owned here: a deleted menu turns null and later frames
// skip it.
QList<QPointer<QMenu>>& mainMenu() {
    static QList<QPointer<QMenu>> menus;
    return menus;
}

// Qt's window-title convention: "[*]" stands for the modified mark, "[*][*]" for a literal "[*]".
QString titleWithMark(const QString& title, bool modified) {
    QString result;
    const QString placeholder = QStringLiteral("[*]");
    // With "a[*][*]b[*]" and modified set, the first hit at 1 is doubled, so "[*]" is kept and the
    // search resumes at 7; the hit at 8 stands alone and becomes "*". The result is "a[*]b*", or
    // "a[*]b" when unmodified.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = title.indexOf(placeholder, from);
        if (at < 0) {
            result += title.mid(from);
            return result;
        }
        result += title.mid(from, at - from);
        if (title.mid(at + 3, 3) == placeholder) {
            result += placeholder;
            from = at + 6;
        } else {
            if (modified)
                result += QLatin1Char('*');
            from = at + 3;
        }
    }
}

// Tabs shrink, eliding their titles in the middle, only down to a width that still reads; past
// that the bar scrolls (Qt's own minimum leaves a bare "…").
class PageTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize minimumTabSizeHint(int index) const override {
        QSize minimum = QTabBar::minimumTabSizeHint(index);
        const int readable = minimum.width() + fontMetrics().averageCharWidth() * readableCharacters;
        // Capped at the tab's normal width, so a short title is not given more room than it needs:
        // a base of 40 plus 15 characters of 7 makes 145, but a tab whose size hint is 100 stays
        // at 100.
        minimum.setWidth(std::min(readable, tabSizeHint(index).width()));
        return minimum;
    }

private:
    static constexpr int readableCharacters = 15;
};

// The local files among dropped data, in order.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
    return files;
}

class PageTabs : public QTabWidget {
public:
    explicit PageTabs(QWidget* parent) : QTabWidget(parent) {
        // Qt requires a custom tab bar to be set before the first tab is added.
        setTabBar(new PageTabBar(this));
        tabBar()->setUsesScrollButtons(true);
    }
    std::function<void()> onRemoved;

protected:
    void tabRemoved(int index) override {
        QTabWidget::tabRemoved(index);
        if (onRemoved)
            onRemoved();
    }
};
} // namespace

WindowFrame::WindowFrame(QWidget* parent) : QMainWindow(parent) {
    // An accepted close deletes the frame, which also frees the parentless ones made in
    // moveTabToNewWindow. Don't keep a plain pointer to a frame across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(550, 320);
    auto* tabs = new PageTabs(this);
    tabs_ = tabs;
    tabs_->setDocumentMode(true);
    tabs_->setTabsClosable(true);
    tabs_->setMovable(true);
    tabs_->setTabBarAutoHide(false);
    tabs_->setElideMode(Qt::ElideMiddle);
    setCentralWidget(tabs_);
    tabs->onRemoved = [this] { closeWhenEmpty(); };
    connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) { closePage(tabs_->widget(index)); });
    // This also fires when the last tab goes; currentPage() is then null, and receivers of the
    // signal must cope with that.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        refreshTitle();
        emit currentPageChanged(currentPage());
    });
    for (const QPointer<QMenu>& menu : mainMenu())
        if (menu)
            menuBar()->addMenu(menu);
    // Appended, not prepended: a new frame ranks last until it is activated or brought to front.
    recency().append(this);
    refreshTitle();
    setAcceptDrops(true);
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, &WindowFrame::openFirstMenu);
}

// Keeps deleted frames out of the shared list, which active(), all() and setMainMenu follow
// without any check.
WindowFrame::~WindowFrame() { recency().removeAll(this); }

WindowFrame* WindowFrame::of(const QWidget* page) {
    return page ? qobject_cast<WindowFrame*>(page->window()) : nullptr;
}

WindowFrame* WindowFrame::active() {
    // A dialog or panel in front: the frame it belongs to.
    QWidget* window = QApplication::activeWindow();
    // Climbs from the active window to the window of its parent, and so on, until it meets a
    // frame; a window without a parent ends the climb with null.
    while (window && !qobject_cast<WindowFrame*>(window)) {
        QWidget* owner = window->parentWidget();
        window = owner ? owner->window() : nullptr;
    }
    // Only a frame reached through a dialog or panel is returned here. When the active window is
    // itself a frame, the recency list below decides.
    if (window && window != QApplication::activeWindow())
        return static_cast<WindowFrame*>(window);
    // Otherwise the frame activated or brought to front last. This is also right while the
    // window system has not yet caught up with a frame just brought to front, and while
    // another application is in front.
    for (WindowFrame* frame : recency())
        if (frame->isVisible())
            return frame;
    return nullptr;
}

// Returned by value, so a caller can close or activate frames while walking its list.
QList<WindowFrame*> WindowFrame::all() { return recency(); }

void WindowFrame::setMainMenu(const QList<QMenu*>& menus) {
    mainMenu().clear();
    for (QMenu* menu : menus)
        mainMenu().append(menu);
    for (WindowFrame* frame : recency()) {
        // Clearing the bar only detaches the menus; the shared QMenu objects live on.
        frame->menuBar()->clear();
        for (QMenu* menu : menus)
            frame->menuBar()->addMenu(menu);
    }
}

void WindowFrame::addPage(QWidget* page, QWidget* after) {
    const int at = after && tabs_->indexOf(after) >= 0 ? tabs_->indexOf(after) + 1 : tabs_->count();
    tabs_->insertTab(at, page, QString());
    // From here on the page's title and modified changes arrive in eventFilter.
    page->installEventFilter(this);
    refreshTab(page);
    refreshTitle();
}

void WindowFrame::takePage(QWidget* page) {
    const int index = tabs_->indexOf(page);
    if (index < 0)
        return;
    page->removeEventFilter(this);
    tabs_->removeTab(index);
    // removeTab leaves the page a child inside the tab widget, where it would be destroyed with
    // this frame. Without a parent it is the caller's to place or delete.
    page->setParent(nullptr);
    refreshTitle();
}

bool WindowFrame::closePage(QWidget* page) {
    // Closing may destroy the page; the guard then turns null and there is nothing left to take
    // out.
    QPointer<QWidget> guard = page;
    if (!page || !page->close())
        return false;
    if (guard)
        takePage(guard);
    return true;
}

QList<QWidget*> WindowFrame::pages() const {
    QList<QWidget*> result;
    for (int i = 0; i < tabs_->count(); ++i)
        result.append(tabs_->widget(i));
    return result;
}

int WindowFrame::count() const { return tabs_->count(); }

QWidget* WindowFrame::currentPage() const { return tabs_->currentWidget(); }

void WindowFrame::setCurrentPage(QWidget* page) {
    if (tabs_->indexOf(page) >= 0)
        tabs_->setCurrentWidget(page);
}

void WindowFrame::bringToFront(QWidget* page) {
    if (page)
        setCurrentPage(page);
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    // The offscreen platform (tests) has no stacking order and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
    // Noted at once, without waiting for the window system to report the activation.
    noteActive();
}

QTabBar* WindowFrame::tabBar() const { return tabs_->tabBar(); }

void WindowFrame::showTabBar() {
    tabs_->setTabBarAutoHide(false);
    tabs_->tabBar()->show();
}

void WindowFrame::selectNextTab() {
    if (count() > 1)
        tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % count());
}

void WindowFrame::selectPreviousTab() {
    // Adding count() keeps the left side from going negative: from tab 0 of 3, (0 + 3 - 1) % 3
    // gives 2, the last tab.
    if (count() > 1)
        tabs_->setCurrentIndex((tabs_->currentIndex() + count() - 1) % count());
}

void WindowFrame::moveTabToNewWindow() {
    QWidget* page = currentPage();
    if (!page || count() < 2)
        return;
    auto* frame = new WindowFrame;
    frame->setGeometry(geometry().translated(30, 30));
    // Must come before addPage: it removes this frame's event filter while the page is still found
    // among its tabs.
    takePage(page);
    frame->addPage(page);
    frame->bringToFront(page);
}

void WindowFrame::mergeAllWindows() {
    // A copy of the list. The emptied frames close only later, from the timer in closeWhenEmpty,
    // so these pointers stay valid during the loop.
    const QList<WindowFrame*> others = recency();
    for (WindowFrame* other : others) {
        if (other == this)
            continue;
        for (QWidget* page : other->pages()) {
            other->takePage(page);
            addPage(page);
        }
    }
    bringToFront();
}

void WindowFrame::closeEvent(QCloseEvent* event) {
    QList<QPointer<QWidget>> open;
    for (QWidget* page : pages())
        open.append(page);
    // Closing one page may delete or move others, so the loop walks guarded pointers and skips
    // pages that are gone or no longer tabs here.
    for (const QPointer<QWidget>& page : open) {
        if (page && tabs_->indexOf(page) >= 0 && !closePage(page)) {
            // Pages closed before the refusal stay closed; the frame remains with the rest.
            event->ignore();
            return;
        }
    }
    event->accept();
}

void WindowFrame::changeEvent(QEvent* event) {
    // ActivationChange also arrives when the frame loses activation, which must not move it to the
    // front of the list.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        noteActive();
    QMainWindow::changeEvent(event);
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange) {
        if (auto* page = qobject_cast<QWidget*>(watched); page && tabs_->indexOf(page) >= 0) {
            refreshTab(page);
            if (page == currentPage())
                refreshTitle();
        }
    }
    // The filter only observes; the page still receives the event.
    return QMainWindow::eventFilter(watched, event);
}

void WindowFrame::refreshTab(QWidget* page) {
    const int index = tabs_->indexOf(page);
    if (index < 0)
        return;
    QString text = titleWithMark(page->windowTitle(), page->isWindowModified());
    // A tab title treats "&" as a mnemonic marker; file names need it literally.
    tabs_->setTabText(index, text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The whole path, or the whole name of an untitled document: the tab may show only part of it.
    const QString path = page->windowFilePath();
    // The tooltip needs no doubled "&" and leaves out the modified mark.
    tabs_->setTabToolTip(index, path.isEmpty() ? titleWithMark(page->windowTitle(), false) : path);
}

void WindowFrame::refreshTitle() {
    QWidget* page = currentPage();
    const QString title = page ? page->windowTitle() : QString();
    // The title goes in with its "[*]" untouched, because Qt itself replaces the placeholder
    // according to windowModified.
    setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    setWindowModified(page && page->isWindowModified() && title.contains(QLatin1String("[*]")));
    setWindowFilePath(page ? page->windowFilePath() : QString());
}

void WindowFrame::closeWhenEmpty() {
    // Deferred: the tab may be leaving in the middle of a move or a merge, or of its own deletion.
    QTimer::singleShot(0, this, [this] {
        // Counted when the timer fires, so a page added in the meantime keeps the frame open. If
        // the frame is deleted first, the timer's context is gone and this does not run.
        if (count() == 0)
            close();
    });
}

void WindowFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void WindowFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void WindowFrame::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // The files join this frame: it becomes the key frame before the application opens them.
    bringToFront();
    for (const QString& file : files) {
        // sendEvent delivers before it returns, so the event can live on the stack and each file
        // is handed over before the next.
        QFileOpenEvent open(file);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &open);
    }
}

void WindowFrame::openFirstMenu() {
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty())
        menuBar()->setActiveAction(menus.first());
}

void WindowFrame::noteActive() {
    // Removing first keeps a single entry per frame: with A, B, C in the list, activating C gives
    // C, A, B.
    recency().removeAll(this);
    recency().prepend(this);
}
