#include "main/EditorWindow.h"

#include "main/CodeView.h"
#include "main/DocumentRegistry.h"
#include "platform/FilePath.h"
#include "platform/Preferences.h"
#include "platform/RecentDocuments.h"
#include "platform/RectText.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

bool EditorWindow::save(bool as) {
    // The document's text is whole from the start, so a loading file saves at once; only behind
    // an edit that waits for the load would it save what that edit is about to change.
    if (codeView_->waiting()) {
        codeView_->whenLoaded([this, as] { save(as); });
        return false;
    }
    QString target;
    if (!as && path()) {
        target = *path();
    } else {
        Dialogs::SavePanel panel;
        panel.nameField = fileName();
        if (path())
            panel.directory = QFileInfo(*path()).absolutePath();
        const std::optional<QString> chosen = dialogs().runSavePanel(panel, page_);
        if (!chosen || chosen->isEmpty())
            return false;
        target = *chosen;
    }
    const QString location = FilePath::normalized(target);
    const bool sameLocation = path() == location;

    if (!sameLocation) {
        const QList<EditorWindow*> others =
            DocumentRegistry::shared() ? DocumentRegistry::shared()->documents() : QList<EditorWindow*>{};
        for (const EditorWindow* other : others) {
            if (other != this && other->path() == location) {
                alert(QStringLiteral("File is already open"),
                      QStringLiteral("Choose a different destination or close its existing tab first."));
                return false;
            }
        }
        // The save panel leaves this question to us, so that a file another tab holds is refused
        // before the user is asked whether to replace it. The document's own file is not asked
        // about: saving over it is the point, and the outside-change check below guards it.
        if (QFileInfo::exists(location) && !confirmReplace(location))
            return false;
    }

    if (document_.changedOnDisk(location)) {
        Dialogs::Alert question;
        question.message = QStringLiteral("File changed outside Kelpad");
        question.informative = QStringLiteral("Overwrite the version on disk?");
        question.buttons = {QStringLiteral("Overwrite"), QStringLiteral("Cancel")};
        question.style = Dialogs::AlertStyle::warning;
        if (dialogs().runAlert(question, page_) != 0)
            return false;
    }

    const Result<QByteArray> written = document_.save(location);
    if (!written) {
        alert(QStringLiteral("Save failed"), written.error().description);
        return false;
    }
    if (!sameLocation)
        setLanguage(Language::detect(location, text()));
    RecentDocuments().add(location);
    updateStatus();
    return true;
}

bool EditorWindow::confirmReplace(const QString& location) {
    const QFileInfo target(location);
    Dialogs::Alert question;
    question.message = QStringLiteral("“%1” already exists. Do you want to replace it?").arg(target.fileName());
    question.informative = QStringLiteral("A file with the same name already exists in “%1”. Replacing it will "
                                          "overwrite its current contents.")
                               .arg(target.dir().dirName());
    // Cancel first, so that Return keeps the file.
    question.buttons = {QStringLiteral("Cancel"), QStringLiteral("Replace")};
    question.style = Dialogs::AlertStyle::warning;
    return dialogs().runAlert(question, page_) == 1;
}

void EditorWindow::alert(const QString& message, const QString& informative) {
    Dialogs::Alert alert;
    alert.message = message;
    alert.informative = informative;
    dialogs().runAlert(alert, page_);
}

bool EditorWindow::confirmClose() {
    if (!dirty())
        return true;
    Dialogs::Alert question;
    question.message = QStringLiteral("Save changes to ") + fileName() + QStringLiteral("?");
    question.informative = QStringLiteral("Your changes will be lost if you don't save them.");
    question.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    question.style = Dialogs::AlertStyle::warning;
    switch (dialogs().runAlert(question, page_)) {
    case 0: return save(false);
    case 2: return true;
    default: return false;
    }
}

bool EditorWindow::windowShouldClose() {
    // A window closing with several tabs asks about each modified one; the user must see the
    // document the question is about, not whichever tab happened to be shown.
    if (dirty())
        if (WindowFrame* frame = WindowFrame::of(page_))
            frame->bringToFront(page_);
    return confirmClose();
}

void EditorWindow::windowWillClose() {
    if (page_) {
        const QWidget* top = page_->window();
        preferences().setValue(QStringLiteral("windowFrame"), RectText::format(top->geometry()));
    }
    if (DocumentRegistry* registry = DocumentRegistry::shared())
        registry->remove(this);
}
