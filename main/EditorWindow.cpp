#include "main/EditorWindow.h"

#include <QEvent>
#include <QWidget>

EditorWindow::EditorWindow(std::optional<QString> url, TextFile file, std::optional<QByteArray> bytes,
                           QString untitledName)
    : untitledName(std::move(untitledName)), url(std::move(url)), file(std::move(file)),
      savedBytes(std::move(bytes)) {
    savedText = this->file.text;
    page_ = new QWidget;
    page_->setWindowTitle(fileName() + QStringLiteral("[*]"));
    page_->installEventFilter(this);
}

EditorWindow::~EditorWindow() { delete page_; }

QWidget* EditorWindow::window() const { return page_; }

bool EditorWindow::dirty() const { return false; }
bool EditorWindow::pristine() const { return !url && savedText.isEmpty(); }
QString EditorWindow::fileName() const { return url ? url->section(QLatin1Char('/'), -1) : untitledName; }
bool EditorWindow::isFolded() const { return false; }
const Language& EditorWindow::language() const { return language_; }
void EditorWindow::setLanguage(const Language& language) { language_ = language; }
bool EditorWindow::save(bool) { return false; }
bool EditorWindow::confirmClose() { return true; }
bool EditorWindow::windowShouldClose() { return confirmClose(); }
void EditorWindow::windowWillClose() {}
void EditorWindow::ensureTabBarVisible() {}
void EditorWindow::recolor() { ++recolorCount_; }
void EditorWindow::updateStatus(const std::optional<QString>&) {}
QColor EditorWindow::color(Token) const { return {}; }
bool EditorWindow::dark() const { return false; }
bool EditorWindow::wrap() const { return false; }
QFont EditorWindow::editorFont() const { return {}; }
void EditorWindow::applyPreferences() {}
void EditorWindow::loadFontPreference() {}
void EditorWindow::applyFont() {}
void EditorWindow::zoom(double) {}
void EditorWindow::windowDidResize() {}
void EditorWindow::showSearch() {}
void EditorWindow::hideSearch() {}
void EditorWindow::findNext() {}
void EditorWindow::findPrevious() {}
void EditorWindow::replaceOne() {}
void EditorWindow::replaceAll() {}
void EditorWindow::unfold() {}
void EditorWindow::unfoldAction() { unfold(); }
void EditorWindow::newWindowForTab() {}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_ && event->type() == QEvent::Close) {
        if (!windowShouldClose()) {
            event->ignore();
            return true;
        }
        windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}
