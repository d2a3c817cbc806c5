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
    if (!path() || !document_.savedDigest())
        return;
    switch (diskWatch_->check(*document_.savedDigest(), quick)) {
    case DiskWatch::State::same: reloadBar_->hide(); break;
    case DiskWatch::State::changed: reloadBar_->showChange(ReloadBar::Change::changed); break;
    case DiskWatch::State::deleted: reloadBar_->showChange(ReloadBar::Change::deleted); break;
    }
}

void EditorWindow::reloadFromDisk() {
    if (!path())
        return;
    // It replaces the view's text as one edit: a loading view has to hold all of it first.
    if (codeView_->loading()) {
        codeView_->whenLoaded([this] { reloadFromDisk(); });
        return;
    }
    unfold();
    QFile disk(*path());
    QByteArray bytes;
    bool read = disk.open(QIODevice::ReadOnly);
    if (read) {
        bytes = disk.readAll();
        read = disk.error() == QFileDevice::NoError;
    }
    Result<TextFile> decoded = read ? TextFile::decode(bytes) : Result<TextFile>(UserError{disk.errorString()});
    if (!decoded.ok()) {
        alert(QStringLiteral("Couldn't open ") + fileName(), decoded.error().description);
        return;
    }

    const int caret = codeView_->textCursor().position();
    const int scrolled = codeView_->verticalScrollBar()->value();
    QTextCursor cursor(codeView_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(decoded.value().text);
    cursor.endEditBlock();
    // The document is now the file as it is on disk, in its newline style and mark.
    document_.reloaded(std::move(decoded.value()), bytes);
    adoptViewText();
    diskWatch_->forget();
    reloadBar_->hide();

    cursor.setPosition(std::min(caret, codeView_->document()->characterCount() - 1));
    codeView_->setTextCursor(cursor);
    codeView_->verticalScrollBar()->setValue(scrolled);
    codeView_->setFocus();
    updateStatus();
}

void EditorWindow::keepMine() {
    diskWatch_->dismiss();
    reloadBar_->hide();
    codeView_->setFocus();
}
