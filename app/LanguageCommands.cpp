/*
 * Registers the language commands and fills the menu they are chosen from. Each language item
 * sends the same command with the language's raw value as its argument, which serves both to set
 * the language and to decide the check mark. Importing and removing first change the installed
 * languages, then the open documents, and rebuild the menu last. All ids the menu uses must be in
 * the registry before setMenu is called, because filling the menu looks each one up.
 */
#include "app/LanguageCommands.h"

#include "app/AppDelegate.h"
#include "app/CommandRegistry.h"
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
// Marks an imported language: the custom submenu lists languages by it, and removal finds the
// documents to reset by it.
const QString customGrammar = QStringLiteral("custom");
const QString chooseLanguageId = QStringLiteral("chooseLanguage");

// Changes the first character only, so "keyWord" becomes "KeyWord"; an empty word stays empty.
QString capitalized(const QString& word) { return word.left(1).toUpper() + word.mid(1); }
} // namespace

LanguageCommands::LanguageCommands(AppDelegate& app, const CommandRegistry& commands)
    : app_(app), commands_(commands) {}

// The records capture this object, so it has to live as long as they can be run or asked for their
// state.
void LanguageCommands::add(CommandRegistry& commands) {
    // Language items carry the language's name; one removed since the menu was made does nothing.
    commands.add({.id = chooseLanguageId,
                  .run = [this](const QVariant& name) {
                      const std::optional<QString> chosen = stringArgument(name);
                      const std::optional<Language> language = chosen ? Language::fromRawValue(*chosen) : std::nullopt;
                      if (EditorWindow* document = app_.current(); document && language)
                          document->setLanguage(*language);
                  },
                  .enabled = [this](const QVariant&) { return app_.current() != nullptr; },
                  .checked = [this](const QVariant& name) {
                      // An argument without a string never equals the raw value, so such an item
                      // stays unchecked, as does every language item while no document is current.
                      const EditorWindow* document = app_.current();
                      return document && stringArgument(name) == document->language().rawValue();
                  }});
    commands.add({.id = QStringLiteral("detectLanguage"),
                  .title = QStringLiteral("Detect Automatically"),
                  .run = [this](const QVariant&) { detectLanguage(); },
                  .enabled = [this](const QVariant&) { return app_.current() != nullptr; }});
    commands.add({.id = QStringLiteral("importLanguage"),
                  .title = QStringLiteral("Import JSON Definition\u2026"),
                  .run = [this](const QVariant&) { importLanguage(); }});
    commands.add({.id = QStringLiteral("removeCustomLanguages"),
                  .title = QStringLiteral("Remove All Custom Languages\u2026"),
                  .run = [this](const QVariant&) { removeCustomLanguages(); }});
}

void LanguageCommands::setMenu(QMenu* menu) {
    menu_ = menu;
    rebuildMenu();
}

void LanguageCommands::rebuildMenu() {
    // The pointer is null before setMenu and again once the menu has been destroyed. Import and
    // removal still do their work then and just skip the refill.
    if (!menu_)
        return;
    // The submenus may be the ones whose item is running this rebuild (import, removal), so they
    // go once control is back in the event loop.
    for (QAction* item : menu_->actions())
        if (QMenu* submenu = item->menu(); submenu && submenu->parent() == menu_)
            submenu->deleteLater();
    // Clearing does not delete submenus, and afterwards the menu no longer lists them, so the loop
    // above has to come first.
    menu_->clear();

    commands_.addItem(menu_, QStringLiteral("detectLanguage"));
    // Plain text gets its item here because every letter group refuses it.
    commands_.addItem(menu_, chooseLanguageId, Language::plain().rawValue(), QStringLiteral("Plain text"));
    menu_->addSeparator();

    // Asked for anew on each rebuild and used for both the letter groups and the custom submenu. A
    // built-in language whose name starts with neither A to Z nor a digit falls in no group and
    // gets no item.
    const QList<Language> languages = Language::allCases();
    for (const LanguageGroup& group : LanguageGroup::all()) {
        QMenu* submenu = menu_->addMenu(group.title);
        for (const Language& language : languages)
            if (group.contains(language))
                commands_.addItem(submenu, chooseLanguageId, language.rawValue(), language.name);
    }

    QMenu* custom = menu_->addMenu(QStringLiteral("Custom Languages"));
    commands_.addItem(custom, QStringLiteral("importLanguage"));
    commands_.addItem(custom, QStringLiteral("removeCustomLanguages"));
    custom->addSeparator();
    for (const Language& language : languages)
        if (language.grammar == customGrammar)
            commands_.addItem(custom, chooseLanguageId, language.rawValue(), language.name);
    menu_->addSeparator();

    // The theme and color commands are not registered by add above, but they too must be known
    // before the menu is filled.
    QMenu* themes = menu_->addMenu(QStringLiteral("Color Theme"));
    for (const QString& name : EditorTheme::names())
        commands_.addItem(themes, QStringLiteral("chooseTheme"), name, name);

    QMenu* colors = menu_->addMenu(QStringLiteral("Customize Colors"));
    for (Token token : Tokens::all) {
        // The item's data keeps the name exactly as the token gives it; the capital and the
        // ellipsis go into the title only.
        const QString kind = Tokens::name(token);
        commands_.addItem(colors, QStringLiteral("chooseSyntaxColor"), kind, capitalized(kind) + QStringLiteral("\u2026"));
    }
    commands_.addItem(colors, QStringLiteral("resetSyntaxColors"));
    colors->addSeparator();
    commands_.addItem(colors, QStringLiteral("toggleActiveLine"));
    commands_.addItem(colors, QStringLiteral("chooseActiveLineColor"));
    commands_.addItem(colors, QStringLiteral("resetActiveLineColor"));
}

void LanguageCommands::detectLanguage() {
    EditorWindow* document = app_.current();
    if (!document)
        return;
    // A document without a path passes an empty one, leaving the text to detect from.
    document->setLanguage(Language::detect(document->path().value_or(QString()), document->text()));
}

void LanguageCommands::importLanguage() {
    Dialogs::OpenPanel panel;
    panel.multiple = false;
    const QStringList paths = Dialogs::shared().runOpenPanel(panel, WindowFrame::active());
    if (paths.isEmpty())
        return;

    const Result<Language> installed = CustomLanguage::installFile(paths.first());
    // On failure the documents and the menu stay as they were.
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
    for (EditorWindow* document : app_.documents())
        if (document->language().id == language.id)
            document->setLanguage(language);
    // The current document takes the new language whatever it had before.
    if (EditorWindow* document = app_.current())
        document->setLanguage(language);
    rebuildMenu();
}

void LanguageCommands::removeCustomLanguages() {
    Dialogs::Alert alert;
    alert.message = QStringLiteral("Remove all custom languages?");
    alert.buttons = {QStringLiteral("Remove"), QStringLiteral("Cancel")};
    alert.style = Dialogs::AlertStyle::warning;
    // The answer is the position of the button in the list above: 0 is Remove, and anything else
    // keeps the languages.
    if (Dialogs::shared().runAlert(alert, WindowFrame::active()) != 0)
        return;
    CustomLanguage::removeAll();
    // Documents still hold their language after the removal, so its grammar tells which ones go
    // back to plain text.
    for (EditorWindow* document : app_.documents())
        if (document->language().grammar == customGrammar)
            document->setLanguage(Language::plain());
    rebuildMenu();
}
