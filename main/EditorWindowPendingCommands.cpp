#include "main/EditorWindow.h"

// Select Line, Go to Line, Go to Symbol and the folded preview arrive with the find and go-to
// work; until then the menu commands reach these and do nothing.
void EditorWindow::selectLine() {}

void EditorWindow::goToLine() {}

void EditorWindow::navigateSymbols() {}

void EditorWindow::fold(bool all) { Q_UNUSED(all); }
