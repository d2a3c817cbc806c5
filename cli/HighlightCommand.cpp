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
    void setValue(const QString&, const QVariant&) override {}
    void remove(const QString&) override {}

private:
    const Preferences& base_;
    QString theme_;
};

int highlight(const CliCommand& command, const QStringList& args) {
    std::optional<QString> languageID;
    std::optional<QString> themeName;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--language") || arg == QLatin1String("--theme")) {
            if (i + 1 >= args.size())
                return Cli::usageError(command, arg + QStringLiteral(" needs a value"));
            (arg == QLatin1String("--language") ? languageID : themeName) = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Cli::usageError(command, QStringLiteral("unknown option ") + arg);
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 1)
        return Cli::usageError(command, files.isEmpty() ? QStringLiteral("no file given") : QStringLiteral("one file only"));
    if (themeName && !EditorTheme::names().contains(*themeName))
        return Cli::usageError(command, QStringLiteral("unknown theme \"%1\" (themes: %2)")
                                            .arg(*themeName, EditorTheme::names().join(QStringLiteral(", "))));
    std::optional<Language> language;
    if (languageID) {
        language = Cli::languageWithID(*languageID);
        if (!language)
            return Cli::usageError(command, QStringLiteral("unknown language \"%1\" ('kelpad-cli languages' lists them)").arg(*languageID));
    }

    const Cli::Opened opened = Cli::openText(files.first());
    if (!opened.ok)
        return 1;
    if (!language)
        language = Language::detect(files.first(), opened.text);

    const Preferences& store = Preferences::shared();
    const ThemeOverride overridden(store, themeName.value_or(QString()));
    const Preferences& prefs = themeName ? static_cast<const Preferences&>(overridden) : store;
    AnsiColoring::Palette palette;
    for (Token token : Tokens::allCases)
        palette.tokens[size_t(token)] = EditorTheme::tokenColor(token, prefs);
    palette.text = EditorTheme::textColor(prefs);

    const QByteArray out = AnsiColoring::render(opened.text, SyntaxGrammar(*language).spans(opened.text), palette);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

const CliCommand cmd("highlight", "highlight [--language ID] [--theme NAME] FILE",
                     [](const QStringList& args) { return highlight(cmd, args); });
} // namespace
