#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// One command of the menu bar: what it is called, the keys that send it, what it does and when
// it can. Every part of a command lives in its record, so an item can never run one command and
// be enabled by the rules of another. The argument is the represented object of the item that
// sent it (a theme or language name, a recent file's path), invalid for most items.
struct Command {
    using Run = std::function<void(const QVariant& argument)>;
    using Test = std::function<bool(const QVariant& argument)>;

    // Names the command in the menu layout and in each item that sends it (its objectName).
    QString id{};
    // The item's title in fixed menus; items made per theme, language or file bring their own.
    QString title{};
    // The first is shown in the menu; the others are further keys that send it (Ctrl++, Backtab).
    QList<QKeySequence> keys{};
    Run run{};
    // Empty: always enabled.
    Test enabled{};
    // Empty: the item carries no check mark.
    Test checked{};
    // The title as the menu opens, for a command whose title follows the state ("Exit Full Screen").
    std::function<QString()> currentTitle{};
    // False for a command the desktop does not have: shown, never enabled, its keys do nothing.
    bool offered = true;

    bool isEnabled(const QVariant& argument) const { return offered && (!enabled || enabled(argument)); }

    // The keys in portable text ("Ctrl+Shift+S"), the first one shown in the menu.
    static QList<QKeySequence> keysOf(std::initializer_list<const char*> portable);
};

// The represented object of an item when it is a string, else nothing: items whose argument is
// missing or of another type do nothing.
inline std::optional<QString> stringArgument(const QVariant& argument) {
    if (argument.typeId() != QMetaType::QString)
        return std::nullopt;
    return argument.toString();
}
