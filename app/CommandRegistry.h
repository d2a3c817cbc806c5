#pragma once

#include "app/Command.h"

#include <QHash>
#include <QStringList>
#include <vector>

class QAction;
class QMenu;

// Every command of the application, registered once by id. Menu items are made from the records
// (addItem), so an item carries its command's title, keys, enabling and check mark, and runs it
// only while it is enabled. An id that names no record stops the program with a message naming
// it: a misspelt command fails the first start, not silently at the user's click.
class CommandRegistry {
public:
    // A second record with an id already taken stops the program, as an unknown id does.
    void add(Command command);
    const Command* find(const QString& id) const;
    // The record of the id; stops the program when there is none.
    const Command& command(const QString& id) const;
    // Every id, in the order registered.
    QStringList ids() const;

    // Runs the command when it is enabled for the argument; false when it was not run.
    bool perform(const QString& id, const QVariant& argument = {}) const;

    // Appends an item sending the command: the record's title unless another is given (items
    // made per theme, language or file), the record's keys, the argument as the item's data.
    QAction* addItem(QMenu* menu, const QString& id, const QVariant& argument = {},
                     const QString& title = {}) const;
    // Brings an item made by addItem up to date (enabled, check mark, changing title) and gives
    // whether it is enabled. Other items (separators, submenus, plain entries) are left alone.
    bool update(QAction* item) const;
    // The record an item sends, or null for an item not made by addItem.
    const Command* commandOf(const QAction* item) const;

private:
    std::vector<Command> commands_;
    QHash<QString, size_t> index_;
};
