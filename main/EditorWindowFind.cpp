#include "main/EditorWindow.h"

#include "main/FindBar.h"

// The find bar searches and replaces; the window leaves the folded preview first.

void EditorWindow::showSearch() {
    unfold();
    findBar_->open();
}

void EditorWindow::hideSearch() { findBar_->dismiss(); }

void EditorWindow::findNext() { findBar_->find(true); }

void EditorWindow::findPrevious() { findBar_->find(false); }

void EditorWindow::replaceOne() { findBar_->replaceOne(); }

void EditorWindow::replaceAll() { findBar_->replaceAll(); }
