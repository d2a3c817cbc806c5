#include "app/AppDelegate.h"

#include "app/LanguageGroup.h"
#include "appearance/EditorTheme.h"
#include "main/EditorWindow.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"
#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"
#include "syntax/Token.h"

#include <QMenu>

namespace {
const QString customGrammar = QStringLiteral("custom");

QString capitalized(const QString& word) { return word.left(1).toUpper() + word.mid(1); }
} // namespace

void AppDelegate::rebuildSyntaxMenu() {
    if (!syntaxMenu)
        return;
    // The submenus may be the ones whose item is running this rebuild (import, removal), so they
    // go once control is back in the event loop.
    for (QAction* item : syntaxMenu->actions())
        if (QMenu* submenu = item->menu(); submenu && submenu->parent() == syntaxMenu)
            submenu->deleteLater();
    syntaxMenu->clear();

    addMenuItem(syntaxMenu, QStringLiteral("Detect Automatically"), QStringLiteral("detectLanguage"));
    addMenuItem(syntaxMenu, QStringLiteral("Plain text"), QStringLiteral("chooseLanguage"),
                Language::plain().rawValue());
    syntaxMenu->addSeparator();

    const QList<Language> languages = Language::allCases();
    for (const LanguageGroup& group : LanguageGroup::all()) {
        QMenu* submenu = syntaxMenu->addMenu(group.title);
        for (const Language& language : languages)
            if (group.contains(language))
                addMenuItem(submenu, language.name, QStringLiteral("chooseLanguage"), language.rawValue());
    }

    QMenu* custom = syntaxMenu->addMenu(QStringLiteral("Custom Languages"));
    addMenuItem(custom, QStringLiteral("Import JSON Definition\u2026"), QStringLiteral("importLanguage"));
    addMenuItem(custom, QStringLiteral("Remove All Custom Languages\u2026"), QStringLiteral("removeCustomLanguages"));
    custom->addSeparator();
    for (const Language& language : languages)
        if (language.grammar == customGrammar)
            addMenuItem(custom, language.name, QStringLiteral("chooseLanguage"), language.rawValue());
    syntaxMenu->addSeparator();

    QMenu* themes = syntaxMenu->addMenu(QStringLiteral("Color Theme"));
    for (const QString& name : EditorTheme::names())
        addMenuItem(themes, name, QStringLiteral("chooseTheme"), name);

    QMenu* colors = syntaxMenu->addMenu(QStringLiteral("Customize Colors"));
    for (Token token : Tokens::all) {
        const QString kind = Tokens::name(token);
        addMenuItem(colors, capitalized(kind) + QStringLiteral("\u2026"), QStringLiteral("chooseSyntaxColor"), kind);
    }
    addMenuItem(colors, QStringLiteral("Reset Custom Colors"), QStringLiteral("resetSyntaxColors"));
    colors->addSeparator();
    addMenuItem(colors, QStringLiteral("Highlight Active Row"), QStringLiteral("toggleActiveLine"));
    addMenuItem(colors, QStringLiteral("Active Row Color\u2026"), QStringLiteral("chooseActiveLineColor"));
    addMenuItem(colors, QStringLiteral("Reset Active Row Color"), QStringLiteral("resetActiveLineColor"));
}

void AppDelegate::chooseLanguage(const QString& name) {
    const std::optional<Language> language = Language::fromRawValue(name);
    if (!language)
        return;
    if (EditorWindow* document = current())
        document->setLanguage(*language);
}

void AppDelegate::detectLanguage() {
    EditorWindow* document = current();
    if (!document)
        return;
    document->setLanguage(Language::detect(document->path().value_or(QString()), document->text()));
}

void AppDelegate::importLanguage() {
    Dialogs::OpenPanel panel;
    panel.multiple = false;
    const QStringList paths = Dialogs::shared().runOpenPanel(panel, WindowFrame::active());
    if (paths.isEmpty())
        return;

    const Result<Language> installed = CustomLanguage::installFile(paths.first());
    if (!installed) {
        Dialogs::Alert alert;
        alert.message = QStringLiteral("Could not import language");
        alert.informative = installed.error().description;
        alert.style = Dialogs::AlertStyle::warning;
        Dialogs::shared().runAlert(alert, WindowFrame::active());
        return;
    }

    const Language& language = *installed;
    // A re-import under the same name reaches every document already in that language.
    for (EditorWindow* document : documents())
        if (document->language().id == language.id)
            document->setLanguage(language);
    if (EditorWindow* document = current())
        document->setLanguage(language);
    rebuildSyntaxMenu();
}

void AppDelegate::removeCustomLanguages() {
    Dialogs::Alert alert;
    alert.message = QStringLiteral("Remove all custom languages?");
    alert.buttons = {QStringLiteral("Remove"), QStringLiteral("Cancel")};
    alert.style = Dialogs::AlertStyle::warning;
    if (Dialogs::shared().runAlert(alert, WindowFrame::active()) != 0)
        return;
    CustomLanguage::removeAll();
    for (EditorWindow* document : documents())
        if (document->language().grammar == customGrammar)
            document->setLanguage(Language::plain());
    rebuildSyntaxMenu();
}
