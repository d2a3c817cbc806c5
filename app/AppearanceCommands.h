#pragma once

#include <QString>
#include <memory>
#include <optional>

class AppDelegate;
class CommandRegistry;
class Preferences;
class QColor;
class QFont;

// The View menu's dark mode, wrap and font commands and the Syntax menu's theme and colour
// commands. Each writes a preference and has every open window re-apply it; the font and colour
// panels send their picks back here.
class AppearanceCommands {
public:
    AppearanceCommands(AppDelegate& app, Preferences& preferences);

    void add(CommandRegistry& commands);

private:
    void toggleDark();
    void toggleWrap();
    void chooseFont();
    // A font picked in the font panel: stores its family and its size clamped to 9…48, then
    // every window re-reads the font (replacing any zoom).
    void changeEditorFont(const QFont& font);
    void resetEditorFont();
    void chooseTheme(const QString& name);
    void toggleActiveLine();
    void chooseActiveLineColor();
    void resetActiveLineColor();
    void chooseSyntaxColor(const QString& kind);
    // Opens the shared colour panel on the colour, its picks going to changeSyntaxColor.
    void showColorPanel(const QColor& color);
    // A colour picked in the colour panel: stored as 0xRRGGBB under syntaxColorKey_, if any.
    void changeSyntaxColor(const QColor& color);
    void resetSyntaxColors();
    void repaintAll();

    AppDelegate& app_;
    Preferences& preferences_;
    // The preference key the colour panel is editing; none while panel changes are to be ignored.
    std::optional<QString> syntaxColorKey_;
    // Tells the panels' callbacks whether this object is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
