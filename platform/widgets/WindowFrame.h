#pragma once

#include <QMainWindow>

class QMenu;
class QTabBar;
class QTabWidget;

// A top-level window holding documents' pages as tabs; the desktop counterpart of a group of
// tabbed document windows. The tab bar is always shown, also with one tab. The frame's title is
// its current page's title with the page's modified mark ("[*]"); a tab's text is its page's title.
// A frame closes itself when its last tab is gone. Files dropped on a frame come to the front
// with it and are handed to the application as QFileOpenEvents, one per file, in order, as a
// desktop hands files over. F10 opens the first menu of the menu bar.
class WindowFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit WindowFrame(QWidget* parent = nullptr);
    ~WindowFrame() override;

    // The frame showing this page, or null.
    static WindowFrame* of(const QWidget* page);
    // The key frame: the frame an active dialog belongs to, else the frame activated or brought
    // to front last (also while another application is in front).
    static WindowFrame* active();
    // Every frame, the most recently active first.
    static QList<WindowFrame*> all();
    // The menus every frame shows in its menu bar (the same QMenu objects, not copies).
    static void setMainMenu(const QList<QMenu*>& menus);

    // Adds the page as a tab right after `after` (at the end when `after` is null or not here).
    void addPage(QWidget* page, QWidget* after = nullptr);
    // Takes the page out without closing it; the page is left without a parent.
    void takePage(QWidget* page);
    // Asks the page to close (its close event may refuse); true when it closed.
    bool closePage(QWidget* page);
    QList<QWidget*> pages() const;
    int count() const;
    QWidget* currentPage() const;
    void setCurrentPage(QWidget* page);
    // Shows the frame, selects the page (when given), raises and activates the frame.
    void bringToFront(QWidget* page = nullptr);
    QTabBar* tabBar() const;
    void showTabBar();

public slots:
    void selectNextTab();
    void selectPreviousTab();
    // The current tab leaves for a frame of its own; nothing when it is the only tab.
    void moveTabToNewWindow();
    // Every other frame's tabs join this one, after its own, and those frames close.
    void mergeAllWindows();

signals:
    void currentPageChanged(QWidget* page);

protected:
    // Closes each page in turn and stops at the first that refuses.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshTab(QWidget* page);
    void refreshTitle();
    void closeWhenEmpty();
    void noteActive();
    void openFirstMenu();

    QTabWidget* tabs_;
};
