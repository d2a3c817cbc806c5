/*
 * Builds the top-level menus from the layout rows, hands them to the window frames, and refreshes
 * a menu each time it opens. The constructor checks all rows before building, and marks the
 * top-level titles only when every menu exists. Opening runs the filler, the validation and the
 * mnemonics in that order; hiding puts the items back to their offered state. Since titles carry
 * mnemonic marks after building, lookups by title compare the plain form.
 */
#include "app/MainMenu.h"

#include "app/CommandRegistry.h"
#include "app/Mnemonics.h"
#include "platform/widgets/WindowFrame.h"

#include <QAction>
#include <QMenu>

MainMenu::MainMenu(const CommandRegistry& commands, QHash<QString, Filler> fillers, const QList<MenuRow>& rows)
    : commands_(commands), fillers_(std::move(fillers)) {
    // Checked ahead of building because addItem would stop at the first unknown id, while this
    // reports all of them in one message.
    if (const QStringList found = problems(rows, commands); !found.isEmpty())
        qFatal("Kelpad menu: %s", qPrintable(found.join(QStringLiteral("; "))));
    for (const QString& title : MenuTable::menus())
        build(title, rows);
    // Titles are marked together so that the assignment sees the whole bar. build appended one
    // menu per title in this same order, so position i means the same menu in both lists.
    const QStringList titles = Mnemonics::assign(MenuTable::menus());
    for (size_t i = 0; i < menus_.size(); ++i)
        menus_[i]->setTitle(titles[qsizetype(i)]);
    WindowFrame::setMainMenu(menus());
}

// The frames are given an empty list while the menus still exist; the members are destroyed only
// after this body.
MainMenu::~MainMenu() { WindowFrame::setMainMenu({}); }

QStringList MainMenu::problems(const QList<MenuRow>& rows, const CommandRegistry& commands) {
    QStringList found;
    for (const MenuRow& row : rows)
        if (!row.command.isEmpty() && !commands.find(row.command))
            found.append(QStringLiteral("the %1 menu names the unknown command \"%2\"").arg(row.menu, row.command));
    return found;
}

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

QMenu* MainMenu::openRecentMenu() const {
    if (QMenu* file = menu(QStringLiteral("File")))
        for (QAction* item : file->actions())
            if (item->menu() && Mnemonics::plain(item->text()) == QLatin1String("Open Recent"))
                return item->menu();
    return nullptr;
}

void MainMenu::build(const QString& title, const QList<MenuRow>& rows) {
    auto* menu = new QMenu(title);
    // The menu has no parent; this list owns it.
    menus_.emplace_back(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { opened(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { enableAll(menu); });
    for (const MenuRow& row : rows) {
        if (row.menu != title)
            continue;
        if (row.isSeparator()) {
            menu->addSeparator();
        } else if (row.isSubmenu()) {
            QMenu* submenu = menu->addMenu(row.submenu);
            // A submenu without a filler needs no handler, since validating and marking the parent
            // menu reach into it.
            if (fillers_.contains(row.submenu))
                connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { opened(submenu); });
        } else {
            commands_.addItem(menu, row.command);
        }
    }
    markMnemonics(menu);
}

// Fills first, then validates what was filled, and marks mnemonics last, once every item that
// appears or changes its title as the menu opens is there.
void MainMenu::opened(QMenu* menu) {
    const auto filler = fillers_.constFind(Mnemonics::plain(menu->title()));
    if (filler != fillers_.cend())
        (*filler)(menu);
    validate(menu);
    markMnemonics(menu);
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
    // Marks are stripped before assigning, so those of an earlier opening don't affect the new
    // ones. Skipped items are in neither list, which keeps items and titles at matching positions.
    const QStringList marked = Mnemonics::assign(titles);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->text() != marked[i])
            items[i]->setText(marked[i]);
}

void MainMenu::validate(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu())
            validate(submenu);
        else
            commands_.update(item);
    }
}

// Enabling shown in an open menu would also block the item's key once the menu is closed, when
// the state it was decided from may have changed; so items go back to enabled, and each command
// is checked again at the moment it runs.
void MainMenu::enableAll(QMenu* menu) {
    for (QAction* item : menu->actions()) {
        if (QMenu* submenu = item->menu())
            enableAll(submenu);
        else if (const Command* command = commands_.commandOf(item))
            item->setEnabled(command->offered);
    }
}
