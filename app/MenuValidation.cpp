/*
 * Works out the state of menu items and refills the "Open Recent" submenu. An item's object name
 * serves as its command id: validateMenuItem picks the rule by it, sets the check mark where the
 * command has one, and returns whether the item is enabled. Commands without a rule of their own
 * need a current document.
 */
#include "app/AppDelegate.h"

#include "app/Mnemonics.h"
#include "appearance/EditorTheme.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "platform/RecentDocuments.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSet>

namespace {
// Makes the item checkable on each validation, so it need not have been set up that way when it
// was created.
void setState(QAction* item, bool on) {
    item->setCheckable(true);
    item->setChecked(on);
}

// The type is tested first because toString() converts other types too: the number 3 would match
// "3", and missing data would match an empty value.
bool representsString(const QAction* item, const QString& value) {
    return item->data().typeId() == QMetaType::QString && item->data().toString() == value;
}

// Ids that work without a document; a new command left out of this set is disabled while no
// document is current.
bool alwaysEnabled(const QString& action) {
    static const QSet<QString> actions{
        QStringLiteral("chooseActiveLineColor"), QStringLiteral("resetActiveLineColor"),
        QStringLiteral("importLanguage"),        QStringLiteral("removeCustomLanguages"),
        QStringLiteral("resetSyntaxColors"),     QStringLiteral("newTab"),
        QStringLiteral("newWindow"),             QStringLiteral("openFiles"),
        QStringLiteral("openRecent"),            QStringLiteral("clearRecent"),
        QStringLiteral("about"),
    };
    return actions.contains(action);
}
} // namespace

bool AppDelegate::validateMenuItem(QAction* item) const {
    const QString action = item->objectName();
    if (action == QLatin1String("toggleActiveLine")) {
        setState(item, EditorTheme::activeLineEnabled());
        return true;
    }
    if (action == QLatin1String("toggleDark")) {
        setState(item, EditorTheme::isDark());
        return true;
    }
    // A preference that was never set counts as wrapping off.
    if (action == QLatin1String("toggleWrap")) {
        setState(item, Preferences::shared().flag(QStringLiteral("wordWrap")).value_or(false));
        return true;
    }
    if (action == QLatin1String("chooseTheme")) {
        setState(item, representsString(item, EditorTheme::selectedName()));
        return true;
    }
    // Without a document the item is unchecked and disabled; the && keeps language() from being
    // called through a null pointer.
    if (action == QLatin1String("chooseLanguage")) {
        const EditorWindow* document = current();
        setState(item, document && representsString(item, document->language().rawValue()));
        return document != nullptr;
    }
    if (alwaysEnabled(action))
        return true;
    return current() != nullptr;
}

// Compares the title without its mnemonic mark, so "Open &Recent" still matches. Other menus are
// left untouched.
void AppDelegate::menuNeedsUpdate(QMenu* menu) {
    if (Mnemonics::plain(menu->title()) != QLatin1String("Open Recent"))
        return;
    menu->clear();
    const QStringList paths = RecentDocuments().paths();
    if (paths.isEmpty())
        menu->addAction(QStringLiteral("No Recent Files"))->setEnabled(false);
    for (const QString& path : paths) {
        // "&" would mark a mnemonic in a menu title; file names need it literally.
        QString title = QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The path goes along separately, since the title holds only the file name with "&"
        // doubled.
        QAction* item = addMenuItem(menu, title, QStringLiteral("openRecent"), path);
        item->setToolTip(path);
    }
    menu->addSeparator();
    addMenuItem(menu, QStringLiteral("Clear Menu"), QStringLiteral("clearRecent"));
    // Menus show tool tips only when asked to; the full path tells same-named files apart.
    menu->setToolTipsVisible(true);
}
