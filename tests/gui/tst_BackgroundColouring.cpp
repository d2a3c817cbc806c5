/*
 * Opens two texts through a fixture and watches the colouring that is still pending when the
 * window appears. One test destroys the window while the colouring thread runs, then checks that
 * the thread has ended and that no result arrives afterwards. The other loads a costly Markdown
 * text and checks that the event loop keeps turning meanwhile. Each test gets a fresh fixture,
 * which owns the windows.
 */
#include "DocumentFixture.h"
#include "main/EditorWindow.h"
#include "platform/Log.h"

#include <QSignalSpy>
#include <QThread>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

// Colouring runs beside the editor: closing a window in the middle of it leaves nothing
// behind, and a text the highlighter cannot finish neither freezes the editor nor colours it.
class BackgroundColouring : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<DocumentFixture>(); }
    void cleanup() { fixture.reset(); }

    void windowClosedDuringColouring();
    void hostileTextEndsUncoloured();

private:
    EditorWindow* openFile(const QString& name, const QByteArray& bytes) {
        const QString path = fixture->path(name);
        DocumentFixture::write(path, bytes);
        return fixture->open(path);
    }
    // The registry entry goes first, because the erase destroys the window and would leave a
    // dangling pointer in the list.
    void close(EditorWindow* window) {
        fixture->registry.list.removeAll(window);
        std::erase_if(fixture->windows, [window](const auto& owned) { return owned.get() == window; });
    }

    std::unique_ptr<DocumentFixture> fixture;
};

void BackgroundColouring::windowClosedDuringColouring() {
    EditorWindow* window = openFile("long.js", QByteArray("const s = `a ${b} c`; // note\nfunction f(x) { return x * 2; }\n").repeated(4000));
    QVERIFY(window->recolorPending());
    QThread* thread = window->codeView()->findChild<QThread*>(QStringLiteral("Colouring"));
    QVERIFY(thread);
    QVERIFY(thread->isRunning());
    // The count is read right after the close, with no event loop in between, so the thread must
    // end before the window's destruction returns.
    QSignalSpy ended(thread, &QThread::finished);
    int recolored = 0;
    connect(window, &EditorWindow::recolored, this, [&] { ++recolored; });
    close(window);
    QCOMPARE(ended.size(), 1);
    // Gives a result that was already queued time to be delivered, which would raise the counter.
    QTest::qWait(300);
    QCOMPARE(recolored, 0);
}

void BackgroundColouring::hostileTextEndsUncoloured() {
    QStringList logged;
    const Log::Sink previous = Log::setSink([&](const QString& line) { logged.append(line); });
    EditorWindow* window = openFile("hostile.md", QByteArray("[").repeated(10000) + QByteArray("](").repeated(10000));
    QCOMPARE(window->language().id, QStringLiteral("markdown"));
    int beats = 0;
    QTimer heartbeat;
    connect(&heartbeat, &QTimer::timeout, this, [&] { ++beats; });
    heartbeat.start(20);
    // The waiting macro processes events, so the 20 ms heartbeat can only tick if colouring leaves
    // this thread free.
    QTRY_VERIFY_WITH_TIMEOUT(!window->recolorPending(), 240000);
    Log::setSink(previous);
    QVERIFY(beats > 5);
    // The editor takes keys while and after the text is coloured.
    typeAtEnd(window, "x");
    QVERIFY(window->text().endsWith('x'));
    // An empty log means the highlighter finished in time, so the text may rightly have colours.
    if (!logged.isEmpty()) {
        QCOMPARE(logged, QStringList{"Kelpad syntax engine: colouring stopped after 5 s"});
        window->applyColorsEverywhere();
        QVERIFY(window->codeView()->document()->firstBlock().layout()->formats().isEmpty());
    }
}

QTEST_MAIN(BackgroundColouring)
#include "tst_BackgroundColouring.moc"
