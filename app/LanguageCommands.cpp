#include "app/AppDelegate.h"

#include "syntax/Language.h"

#include <QMenu>

void AppDelegate::rebuildSyntaxMenu() {
    if (!syntaxMenu)
        return;
    syntaxMenu->clear();
    addMenuItem(syntaxMenu, QStringLiteral("Detect Automatically"), QStringLiteral("detectLanguage"));
    addMenuItem(syntaxMenu, QStringLiteral("Plain text"), QStringLiteral("chooseLanguage"),
                Language::plain().rawValue());
    syntaxMenu->addSeparator();
}

void AppDelegate::chooseLanguage(const QString& name) { Q_UNUSED(name); }

void AppDelegate::detectLanguage() {}

void AppDelegate::importLanguage() {}

void AppDelegate::removeCustomLanguages() {}
