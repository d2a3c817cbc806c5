/*
 * Renders a file as coloured terminal text. The theme name is checked first, then the file is
 * read, a palette is filled from the preferences, and text, spans and palette are combined into
 * bytes for stdout. --theme works by laying a ThemeOverride over the shared store, so the colour
 * lookups need no special case.
 */
#include "appearance/AnsiColoring.h"
#include "appearance/EditorTheme.h"
#include "cli/Command.h"
#include "syntax/Language.h"
#include "syntax/SyntaxGrammar.h"

#include <cstdio>

namespace {
// The user's store with another theme in force; dark flag and overrides still come from the store.
class ThemeOverride : public Preferences {
public:
    ThemeOverride(const Preferences& base, QString theme) : base_(base), theme_(std::move(theme)) {}
    QVariant value(const QString& key) const override {
        return key == QLatin1String("syntaxTheme") ? QVariant(theme_) : base_.value(key);
    }
    // Writes are dropped, so code handed this object can't change the user's store through it.
    void setValue(const QString&, const QVariant&) override {}
    void remove(const QString&) override {}

private:
    // Held by reference: the base store must outlive this object.
    const Preferences& base_;
    QString theme_;
};

extern const CliCommand highlightCommand;

int highlight(const Cli::Arguments& args) {
    const std::optional<QString> themeName = args.value(QStringLiteral("--theme"));
    if (themeName && !EditorTheme::names().contains(*themeName))
        return Cli::usageError(highlightCommand, QStringLiteral("unknown theme \"%1\" (themes: %2)")
                                                     .arg(*themeName, EditorTheme::names().join(QStringLiteral(", "))));
    const auto source = Cli::openSource(highlightCommand, args, args.operands().first());
    if (const int* exit = std::get_if<int>(&source))
        return *exit;
    const Cli::Source& file = std::get<Cli::Source>(source);

    const Preferences& store = Preferences::shared();
    // Built even without --theme, when its empty name goes unused, because prefs may refer to it
    // and it must live as long.
    const ThemeOverride overridden(store, themeName.value_or(QString()));
    // The cast gives both branches one type, so prefs binds to an existing object and no copy is
    // made.
    const Preferences& prefs = themeName ? static_cast<const Preferences&>(overridden) : store;
    AnsiColoring::Palette palette;
    // A token's numeric value is its index in the palette.
    for (Token token : Tokens::all)
        palette.tokens[size_t(token)] = EditorTheme::tokenColor(token, prefs);
    palette.text = EditorTheme::textColor(prefs);

    const QByteArray out = AnsiColoring::render(file.text, SyntaxGrammar(file.language).spans(file.text), palette);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

const CliCommand highlightCommand({"highlight", "highlight [--language ID] [--theme NAME] FILE",
                                   "Prints FILE in 24-bit terminal colours of the theme in force, or of --theme NAME,\n"
                                   "with the dark flag and colour overrides of the preferences.",
                                   {Cli::languageOption, {QStringLiteral("--theme"), QStringLiteral("a value")}},
                                   {"FILE"}},
                                  highlight);
} // namespace
