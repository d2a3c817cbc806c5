#include "main/EditorWindow.h"

#include "appearance/EditorTheme.h"
#include "main/CodeView.h"
#include "main/EditorColors.h"
#include "main/FontSize.h"
#include "main/LineRuler.h"
#include "main/WrapSwitch.h"
#include "platform/Preferences.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPalette>
#include <QScrollBar>

namespace {
std::optional<double> storedFontSize(const Preferences& prefs) {
    const QString key = QStringLiteral("editorFontSize");
    if (const auto real = prefs.real(key))
        return real;
    if (const auto integer = prefs.integer(key))
        return double(*integer);
    return std::nullopt;
}

// The text view's window and control colours (its scroll bars) for the dark appearance; the
// light one is the application's own. The panels around the text keep the application's palette.
QPalette appearance(bool dark) {
    QPalette palette = QApplication::palette();
    if (!dark)
        return palette;
    const QColor window(0x2b, 0x2b, 0x2b), text(0xe6, 0xe6, 0xe6), button(0x3a, 0x3a, 0x3a);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Mid, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    palette.setColor(QPalette::Highlight, QColor(0x3f, 0x63, 0x8b));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}
} // namespace

bool EditorWindow::dark() const { return EditorTheme::isDark(preferences()); }

bool EditorWindow::wrap() const { return preferences().flag(QStringLiteral("wordWrap")).value_or(false); }

QFont EditorWindow::editorFont() const {
    const std::optional<QString> name = preferences().text(QStringLiteral("editorFontName"));
    QFont font;
    if (name && !name->isEmpty() && QFontDatabase::hasFamily(*name)) {
        font = QFont(*name);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setWeight(QFont::Normal);
    }
    font.setPointSizeF(fontSize_);
    return font;
}

void EditorWindow::applyPreferences() {
    if (isFolded())
        unfold();
    const bool isDark = dark();
    const std::optional<EditorTheme> theme = EditorTheme::selected(preferences());
    const EditorColors colors = EditorColors::of(theme, isDark);

    QPalette palette = appearance(isDark);
    palette.setColor(QPalette::Base, colors.background);
    palette.setColor(QPalette::Text, colors.text);
    if (colors.selectionBackground)
        palette.setColor(QPalette::Highlight, *colors.selectionBackground);
    if (colors.selectionText)
        palette.setColor(QPalette::HighlightedText, *colors.selectionText);
    codeView_->setPalette(palette);
    codeView_->viewport()->setPalette(palette);

    lineRuler_->setDark(isDark);
    if (theme)
        lineRuler_->setThemeColors(LineRuler::Colors{theme->gutter.toQColor(), theme->foreground.toQColor(), theme->muted.toQColor()});
    else
        lineRuler_->setThemeColors(std::nullopt);
    lineRuler_->update();

    if (!wrap()) {
        WrapSwitch::cancel(codeView_);
        codeView_->setLineWrapMode(QPlainTextEdit::NoWrap);
        codeView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (codeView_->lineWrapMode() != QPlainTextEdit::WidgetWidth && !WrapSwitch::waiting(codeView_)) {
        WrapSwitch::whenReady(codeView_, [view = codeView_] {
            view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        });
    }
    recolor();
}

void EditorWindow::loadFontPreference() {
    fontSize_ = FontSize::fromStored(storedFontSize(preferences()));
    applyFont();
}

void EditorWindow::zoom(double change) {
    fontSize_ = FontSize::zoomed(fontSize_, change, storedFontSize(preferences()));
    applyFont();
}

void EditorWindow::applyFont() {
    const QFont font = editorFont();
    // The view keeps its first visible line when the line height changes, which pushes a caret
    // near the bottom out of sight on zooming in; a caret that was in view stays in view.
    const bool caretShown = codeView_->viewport()->rect().intersects(codeView_->cursorRect());
    codeView_->setFont(font);
    codeView_->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QStringLiteral("    ")));
    lineRuler_->setThickness(LineRuler::thicknessFor(document_.lineIndex().lineCount(), fontSize_));
    lineRuler_->update();
    recolor();
    // Last: the tab stops and colours lay the text out again, which can bring the horizontal
    // scroll bar and shorten the view.
    if (!caretShown)
        return;
    codeView_->ensureCursorVisible();
    // Wrapped, the view scrolls by whole layout lines and can stop with the caret's last pixel
    // row below the edge when the font's line height is not a whole number of pixels.
    QScrollBar* bar = codeView_->verticalScrollBar();
    while (codeView_->cursorRect().bottom() > codeView_->viewport()->rect().bottom() && bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
}

void EditorWindow::windowDidResize() { lineRuler_->update(); }
