#include "app/MainMenu.h"

#include "app/AppDelegate.h"
#include "app/MenuTable.h"
#include "app/Mnemonics.h"
#include "app/StandardCommands.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QMenu>

namespace {
const char* targetProperty = "menuTarget";

// As a menu item's text: a file name's "&" is literal.
QString windowTitle(const WindowFrame* frame) {
    QString title = frame->windowTitle();
    title.remove(QStringLiteral("[*]"));
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

MainMenu::MainMenu(AppDelegate* app) : app_(app) {
    for (const QString& title : MenuTable::menus())
        build(title);
    const QStringList titles = Mnemonics::assign(MenuTable::menus());
    for (size_t i = 0; i < menus_.size(); ++i)
        menus_[i]->setTitle(titles[qsizetype(i)]);
    WindowFrame::setMainMenu(menus());
}

MainMenu::~MainMenu() { WindowFrame::setMainMenu({}); }

QList<QMenu*> MainMenu::menus() const {
    QList<QMenu*> result;
    for (const auto& menu : menus_)
        result.append(menu.get());
    return result;
}

QMenu* MainMenu::menu(const QString& title) const {
    for (const auto& menu : menus_)
        if (Mnemonics::plain(menu->title()) == title)
            return menu.get();
    return nullptr;
}

QString MainMenu::actionName(const QAction* item) { return item ? item->objectName() : QString(); }

void MainMenu::build(const QString& title) {
    auto* menu = new QMenu(title);
    menus_.emplace_back(menu);
    watch(menu);
    if (title == QLatin1String("Syntax")) {
        app_->syntaxMenu = menu;
        app_->rebuildSyntaxMenu();
        // Its items are made anew whenever the languages change; they are marked as it opens.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { markMnemonics(menu); });
        return;
    }
    for (const MenuRow& row : MenuTable::rows(title)) {
        if (row.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (row.isSubmenu()) {
            QMenu* submenu = menu->addMenu(row.title);
            if (row.title == QLatin1String("Open Recent")) {
                openRecent_ = submenu;
                connect(submenu, &QMenu::aboutToShow, this, [this, submenu] {
                    app_->menuNeedsUpdate(submenu);
                    markMnemonics(submenu);
                });
            }
            continue;
        }
        QAction* item = nullptr;
        if (row.target == MenuTarget::app) {
            item = app_->addMenuItem(menu, row.title, row.action);
        } else {
            item = menu->addAction(row.title);
            item->setObjectName(row.action);
            item->setProperty(targetProperty, MenuTable::targetName(row.target));
            const QString action = row.action;
            connect(item, &QAction::triggered, this, [this, action] { StandardCommands::perform(action, *app_); });
        }
        QList<QKeySequence> keys;
        if (!row.key.isEmpty())
            keys.append(row.key);
        keys.append(MenuTable::alternateKeys(row.action));
        item->setShortcuts(keys);
        // Commands reach the current document also while one of its panels is the active window.
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (title == QLatin1String("Window"))
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { listWindows(menu); });
    markMnemonics(menu);
    // Last, after every other step that makes or renames items as the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { markMnemonics(menu); });
}

void MainMenu::markMnemonics(QMenu* menu) {
    QList<QAction*> items;
    QStringList titles;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || item->text().isEmpty())
            continue;
        items.append(item);
        titles.append(Mnemonics::plain(item->text()));
        if (QMenu* submenu = item->menu())
            markMnemonics(submenu);
    }
    const QStringList marked = Mnemonics::assign(titles);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->text() != marked[i])
            items[i]->setText(marked[i]);
}

void MainMenu::watch(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuAboutToShow(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { menuAboutToHide(menu); });
}

void MainMenu::menuAboutToShow(QMenu* menu) { validate(menu); }

// Enabling shown in an open menu would also block the item's key once the menu is closed, when
// the state it was decided from may have changed; so items go back to enabled, and each command
// checks at the moment it runs whether it has anything to act on.
void MainMenu::menuAboutToHide(QMenu* menu) { enableAll(menu); }

void MainMenu::validate(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu()) {
            validate(submenu);
            continue;
        }
        const QString action = actionName(item);
        if (action.isEmpty())
            continue;
        if (item->property(targetProperty).toString() == MenuTable::targetName(MenuTarget::app)) {
            item->setEnabled(app_->validateMenuItem(item));
            continue;
        }
        item->setEnabled(StandardCommands::enabled(action, *app_));
        if (action == QLatin1String("toggleFullScreen"))
            item->setText(StandardCommands::keyWindowIsFullScreen() ? QStringLiteral("Exit Full Screen")
                                                                     : QStringLiteral("Enter Full Screen"));
    }
}

void MainMenu::enableAll(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu())
            enableAll(submenu);
        else if (!actionName(item).isEmpty())
            item->setEnabled(actionName(item) != QLatin1String("hideOtherApplications"));
    }
}

void MainMenu::listWindows(QMenu* menu) {
    for (QAction* item : std::as_const(windowItems_)) {
        menu->removeAction(item);
        item->deleteLater();
    }
    windowItems_.clear();
    const QList<WindowFrame*> frames = WindowFrame::all();
    if (frames.isEmpty())
        return;
    windowItems_.append(menu->addSeparator());
    WindowFrame* key = WindowFrame::active();
    // The most recently used window first.
    for (WindowFrame* window : frames) {
        QPointer<WindowFrame> frame = window;
        QAction* item = menu->addAction(windowTitle(frame));
        item->setCheckable(true);
        item->setChecked(frame == key);
        connect(item, &QAction::triggered, this, [frame] {
            if (frame)
                frame->bringToFront();
        });
        windowItems_.append(item);
    }
}
