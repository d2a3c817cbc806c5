#include "app/AppDelegate.h"

void AppDelegate::toggleDark() {}

void AppDelegate::toggleWrap() {}

void AppDelegate::zoomIn() {}

void AppDelegate::zoomOut() {}

void AppDelegate::resetZoom() {}

void AppDelegate::chooseFont() {}

void AppDelegate::resetEditorFont() {}

void AppDelegate::chooseTheme(const QString& name) { Q_UNUSED(name); }

void AppDelegate::toggleActiveLine() {}

void AppDelegate::chooseActiveLineColor() {}

void AppDelegate::resetActiveLineColor() {}

void AppDelegate::chooseSyntaxColor(const QString& kind) { Q_UNUSED(kind); }

void AppDelegate::resetSyntaxColors() {}
