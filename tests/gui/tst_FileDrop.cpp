#include "app/AppDelegate.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "tests/gui/AppFixture.h"
#include "tests/support/MemoryPreferences.h"
#include "platform/RecentDocuments.h"
#include "tests/support/ScriptedDialogs.h"
#include "platform/widgets/WindowFrame.h"

#include <QMimeData>
#include <QTabBar>
#include <QtTest>

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList tabNames(WindowFrame* frame, const QList<EditorWindow*>& documents) {
    QStringList result;
    for (QWidget* page : frame->pages())
        for (EditorWindow* document : documents)
            if (document->page() == page)
                result.append(document->fileName());
    return result;
}

// Drags the data over the widget and drops it there, as the window system delivers a drag: the
// enter event goes to the widget under the pointer and on up to the first that accepts it, the
// drop to that one. Gives whether anything accepted the drop.
bool drop(QWidget* widget, QMimeData* data) {
    const QPointF at = QPointF(widget->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &dropped);
    return dropped.isAccepted();
}
} // namespace

// Files dropped on a window open as tabs in that window, as the Open panel opens them.
class TestFileDrop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(temp.isValid());
        root = QFileInfo(temp.path()).canonicalFilePath();
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            write(root + "/" + name, QByteArray("text of ") + name + "\n");
        write(root + "/latin1.txt", "caf\xe9\n");
    }

    void init() {
        dialogs = AppFixture::installDoubles();
        RecentDocuments().clear();
        app = AppFixture::startApp();
    }

    void cleanup() {
        AppFixture::tearDown(app);
    }

    // Dropped on the text of the window that is not in front: the files join that window, after
    // its current tab, and no path is typed into the text.
    void droppedFilesOpenInThatWindow() {
        app->applicationDidFinishLaunching({root + "/a.txt", root + "/b.txt"});
        EditorWindow* target = app->documents().first();
        WindowFrame* frame = WindowFrame::of(target->page());
        frame->setCurrentPage(target->page());
        app->newWindow();
        QVERIFY(app->current()->page()->window() != frame);

        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(root + "/c.txt"), QUrl::fromLocalFile(root + "/missing.txt"),
                       QUrl::fromLocalFile(root + "/latin1.txt"), QUrl::fromLocalFile(root + "/d.txt")});
        data->setText(root + "/c.txt");
        QVERIFY(drop(target->codeView()->viewport(), data));
        delete data;

        QCOMPARE(tabNames(frame, app->documents()), (QStringList{"a.txt", "c.txt", "d.txt", "b.txt"}));
        QCOMPARE(target->text(), QString("text of a.txt\n"));
        QCOMPARE(dialogs->alertMessages(), (QStringList{"Couldn't open missing.txt", "Couldn't open latin1.txt"}));
        QCOMPARE(app->current()->fileName(), QString("d.txt"));
        QCOMPARE(RecentDocuments().paths().value(0), root + "/d.txt");
    }

    // As with Open…: the blank document of the launch gives way, and a file already open comes to
    // the front instead of opening twice.
    void dropFollowsTheOpenRules() {
        app->applicationDidFinishLaunching({});
        WindowFrame* frame = WindowFrame::all().first();
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(root + "/a.txt")});
        QVERIFY(drop(app->current()->codeView()->viewport(), data));
        QCOMPARE(tabNames(frame, app->documents()), QStringList{"a.txt"});
        app->newTab();
        QVERIFY(drop(frame->tabBar(), data));
        delete data;
        QCOMPARE(tabNames(frame, app->documents()), (QStringList{"a.txt", "Untitled 2"}));
        QCOMPARE(app->current()->fileName(), QString("a.txt"));
    }

    // Text that is not a file is still dropped into the document as text.
    void droppedTextIsInserted() {
        app->applicationDidFinishLaunching({root + "/a.txt"});
        auto* data = new QMimeData;
        data->setText("dropped");
        QVERIFY(drop(app->current()->codeView()->viewport(), data));
        delete data;
        QVERIFY(app->current()->text().contains("dropped"));
        QCOMPARE(app->documents().size(), 1);
    }

private:
    QTemporaryDir temp;
    QString root;
    AppDelegate* app = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

QTEST_MAIN(TestFileDrop)
#include "tst_FileDrop.moc"
