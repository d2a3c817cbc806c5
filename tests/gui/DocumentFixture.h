/*
 * Builds editor windows without an application around them. The fixture's constructor installs the
 * doubles as shared instances; open() and untitled() then pass each new window to add(), which
 * keeps ownership in windows and lists the raw pointer in the registry. The destructor takes
 * things down windows first, so a pointer returned by these methods is good only while the fixture
 * lives. read() and write() work on raw bytes, so a test can set up and compare exact file
 * contents.
 */
#pragma once

// Shared set-up for the editor window tests: an in-memory preference store, scripted dialogs,
// a document registry that only lists documents, and files in a temporary folder.

#include "main/CodeView.h"
#include "main/DocumentRegistry.h"
#include "main/EditorWindow.h"
#include "main/FindBar.h"
#include "main/FoldedPreviewPanel.h"
#include "platform/FilePath.h"
#include "platform/FileStamp.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "tests/support/ScriptedDialogs.h"
#include "text/TextFile.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// remove() only moves the pointer from list to removed. The window stays alive in
// DocumentFixture::windows, so a test can still look at it afterwards.
class ListRegistry : public DocumentRegistry {
public:
    QList<EditorWindow*> list;
    QList<EditorWindow*> removed;
    // Counts the requests; no window is made for them.
    int newTabs = 0;

    QList<EditorWindow*> documents() const override { return list; }
    void remove(EditorWindow* document) override {
        list.removeAll(document);
        removed.append(document);
    }
    void newTab() override { ++newTabs; }
};

struct DocumentFixture {
    QTemporaryDir folder;
    // Owned by the shared Dialogs instance, not by the fixture.
    ScriptedDialogs* dialogs = nullptr;
    ListRegistry registry;
    std::vector<std::unique_ptr<EditorWindow>> windows;

    DocumentFixture() {
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        Preferences::setShared(std::make_unique<MemoryPreferences>());
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::setShared(std::move(scripted));
        DocumentRegistry::setShared(&registry);
    }
    ~DocumentFixture() {
        // Windows go while the registry, dialogs and preferences are still installed, as closing
        // code may reach for them. The registry is a member, so its shared pointer has to be
        // cleared before it is destroyed.
        windows.clear();
        DocumentRegistry::setShared(nullptr);
        Dialogs::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    static QByteArray read(const QString& path) {
        QFile file(path);
        // A file that can't be opened reads as empty, just like an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // A failed check returns from this helper only; the calling test carries on, already
        // marked as failed.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Opens a file the way the application does (with its stamp as read) and lists the document
    // in the registry.
    EditorWindow* open(const QString& path) {
        const QString normalized = FilePath::normalized(path);
        // The stamp is taken before the bytes. A write landing between the two leaves a stamp
        // older than the content, not one that vouches for bytes that were never read.
        const FileStamp stamp = FileStamp::of(normalized);
        const QByteArray bytes = read(path);
        const Result<TextFile> decoded = TextFile::decode(bytes);
        if (!decoded.ok())
            return nullptr;
        return add(std::make_unique<EditorWindow>(
            Document(normalized, decoded.value(), bytes, QStringLiteral("Untitled"), std::nullopt, stamp)));
    }
    EditorWindow* untitled(const QString& name = QStringLiteral("Untitled")) {
        return add(std::make_unique<EditorWindow>(std::nullopt, TextFile(), std::nullopt, name));
    }
    EditorWindow* add(std::unique_ptr<EditorWindow> window) {
        windows.push_back(std::move(window));
        registry.list.append(windows.back().get());
        return windows.back().get();
    }
};

// Types at the end of the text, as the user would.
inline void typeAtEnd(EditorWindow* window, const QString& text) {
    // textCursor() returns a copy, so the moved cursor has to be set back on the view.
    QTextCursor cursor = window->codeView()->textCursor();
    cursor.movePosition(QTextCursor::End);
    window->codeView()->setTextCursor(cursor);
    QTest::keyClicks(window->codeView(), text);
}
