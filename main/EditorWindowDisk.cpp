#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "main/DiskWatch.h"
#include "main/ReloadBar.h"

#include <QFile>
#include <QScrollBar>
#include <QTextCursor>

// Nothing is taken from the disk without the user's answer; the check before saving still asks
// whatever was answered here.
void EditorWindow::checkDisk(bool quick) {
    if (!path_ || !savedBytes)
        return;
    switch (diskWatch_->check(*savedBytes, quick)) {
    case DiskWatch::State::same: reloadBar_->hide(); break;
    case DiskWatch::State::changed: reloadBar_->showChange(ReloadBar::Change::changed); break;
    case DiskWatch::State::deleted: reloadBar_->showChange(ReloadBar::Change::deleted); break;
    }
}

void EditorWindow::reloadFromDisk() {
    if (!path_)
        return;
    unfold();
    finishLoading();
    QFile disk(*path_);
    QByteArray bytes;
    bool read = disk.open(QIODevice::ReadOnly);
    if (read) {
        bytes = disk.readAll();
        read = disk.error() == QFileDevice::NoError;
    }
    const Result<TextFile> decoded = read ? TextFile::decode(bytes) : Result<TextFile>(UserError{disk.errorString()});
    if (!decoded.ok()) {
        alert(QStringLiteral("Couldn't open ") + fileName(), decoded.error().description);
        return;
    }

    const int caret = editor->textCursor().position();
    const int scrolled = editor->verticalScrollBar()->value();
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(decoded.value().text);
    cursor.endEditBlock();
    // The document is now the file as it is on disk, in its newline style and mark.
    file.newline = decoded.value().newline;
    file.bom = decoded.value().bom;
    savedText = decoded.value().text;
    savedBytes = bytes;
    dirtyEdit_.reset();
    diskWatch_->forget();
    reloadBar_->hide();

    cursor.setPosition(std::min(caret, editor->document()->characterCount() - 1));
    editor->setTextCursor(cursor);
    editor->verticalScrollBar()->setValue(scrolled);
    editor->setFocus();
    updateStatus();
}

void EditorWindow::keepMine() {
    diskWatch_->dismiss();
    reloadBar_->hide();
    editor->setFocus();
}
