#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class AppDelegate;
class QAction;
class QMenu;

// The menu bar, built once from the menu table and shown by every frame (the same QMenus and
// QActions). Enabling and check marks are worked out each time a menu opens; the Open Recent
// submenu and the Window menu's list of windows are rebuilt then too.
class MainMenu : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(AppDelegate* app);
    ~MainMenu() override;

    QList<QMenu*> menus() const;
    // The top-level menu with this title, or null.
    QMenu* menu(const QString& title) const;
    QMenu* openRecentMenu() const { return openRecent_; }

    // Brings every item of the menu (and its submenus) up to date, as opening it does.
    void validate(QMenu* menu);

    // The name of the command an item sends (empty for separators and submenus).
    static QString actionName(const QAction* item);

private:
    void build(const QString& title);
    void watch(QMenu* menu);
    void menuAboutToShow(QMenu* menu);
    void menuAboutToHide(QMenu* menu);
    void enableAll(QMenu* menu);
    void listWindows(QMenu* menu);
    // Gives the items of the menu and of its submenus mnemonics, none shared within one menu.
    void markMnemonics(QMenu* menu);

    AppDelegate* app_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    QPointer<QMenu> openRecent_;
    QList<QAction*> windowItems_;
};
