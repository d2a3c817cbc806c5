/*
 * Keeps the command records in a vector and finds them through a hash from id to position. A menu
 * item holds just an id and an argument: when it fires or is brought up to date, both are read
 * back from it and the record is looked up again. Records have to be added before items naming
 * them are made, since addItem stops the program on an unknown id.
 */
#include "app/CommandRegistry.h"

#include <QAction>
#include <QMenu>

QList<QKeySequence> Command::keysOf(std::initializer_list<const char*> portable) {
    QList<QKeySequence> keys;
    for (const char* key : portable)
        keys.append(QKeySequence(QString::fromUtf8(key), QKeySequence::PortableText));
    return keys;
}

void CommandRegistry::add(Command command) {
    if (command.id.isEmpty() || index_.contains(command.id))
        qFatal("Kelpad commands: the id \"%s\" is empty or registered twice", qPrintable(command.id));
    // The size before the push is the position the new record gets: 0 for the first command, 1 for
    // the second. Records are never removed or reordered, so the positions stay valid.
    index_.insert(command.id, commands_.size());
    commands_.push_back(std::move(command));
}

const Command* CommandRegistry::find(const QString& id) const {
    const auto found = index_.constFind(id);
    // The pointer leads into the vector and holds until the next add, which may move the records.
    return found == index_.cend() ? nullptr : &commands_[*found];
}

const Command& CommandRegistry::command(const QString& id) const {
    const Command* found = find(id);
    if (!found)
        qFatal("Kelpad commands: no command has the id \"%s\"", qPrintable(id));
    return *found;
}

QStringList CommandRegistry::ids() const {
    QStringList result;
    for (const Command& command : commands_)
        result.append(command.id);
    return result;
}

bool CommandRegistry::perform(const QString& id, const QVariant& argument) const {
    const Command& record = command(id);
    if (!record.isEnabled(argument))
        return false;
    record.run(argument);
    return true;
}

QAction* CommandRegistry::addItem(QMenu* menu, const QString& id, const QVariant& argument,
                                  const QString& title) const {
    const Command& record = command(id);
    QAction* item = menu->addAction(title.isEmpty() ? record.title : title);
    item->setObjectName(id);
    item->setData(argument);
    if (!record.keys.isEmpty()) {
        item->setShortcuts(record.keys);
        // Commands reach the current document also while one of its panels is the active window.
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    // A new item starts from the record's offered flag; isEnabled is asked later, in update and
    // perform.
    item->setEnabled(record.offered);
    // The item is looked up again when it fires: the registry outlives every menu it filled.
    QObject::connect(item, &QAction::triggered, item, [this, item] { perform(item->objectName(), item->data()); });
    return item;
}

const Command* CommandRegistry::commandOf(const QAction* item) const {
    if (!item || item->isSeparator() || item->menu())
        return nullptr;
    return find(item->objectName());
}

bool CommandRegistry::update(QAction* item) const {
    const Command* record = commandOf(item);
    if (!record)
        return item && item->isEnabled();
    const bool enabled = record->isEnabled(item->data());
    item->setEnabled(enabled);
    if (record->checked) {
        item->setCheckable(true);
        item->setChecked(record->checked(item->data()));
    }
    if (record->currentTitle)
        item->setText(record->currentTitle());
    return enabled;
}
