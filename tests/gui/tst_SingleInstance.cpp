/*
 * Checks how launches of kelpad find each other through a local socket, so that one instance
 * listens and later ones hand it their files. The tests cover the place of the socket, real child
 * processes talking to this one, a socket file with no listener, and six threads starting
 * together. All of them use a socket path derived from XDG_RUNTIME_DIR, which init points at a
 * temporary folder. The listening side has to keep its event loop running while others connect.
 */
#include "app/AppDelegate.h"
#include "main/EditorWindow.h"
#include "platform/Preferences.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/SingleInstance.h"
#include "platform/widgets/WindowFrame.h"

#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <atomic>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QStringList names(const QList<EditorWindow*>& documents) {
    QStringList result;
    for (EditorWindow* document : documents)
        result.append(document->fileName());
    return result;
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(runtime.isValid());
        // Set anew before each test, since socketLivesInTheRuntimeFolder empties it; the path
        // removed next depends on it.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        QFile::remove(SingleInstance::defaultSocketPath());
    }

    void socketLivesInTheRuntimeFolder() {
        QCOMPARE(SingleInstance::defaultSocketPath(), runtime.path() + "/kelpad.socket");
        // An empty variable counts as no runtime folder: the path moves to the temporary folder
        // and carries the user id, which keeps users of that shared folder apart.
        qputenv("XDG_RUNTIME_DIR", "");
        QVERIFY(SingleInstance::defaultSocketPath().startsWith(QDir::tempPath() + "/kelpad-"));
        QVERIFY(SingleInstance::defaultSocketPath().contains(QString::number(getuid())));
    }

    void aLaterLaunchHandsItsFilesOver() {
        Preferences::setShared(std::make_unique<MemoryPreferences>());
        Dialogs::setShared(std::make_unique<ScriptedDialogs>());
        QTemporaryDir work;
        for (const char* name : {"a.txt", "b.txt"}) {
            QFile file(work.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("text\n");
        }
        {
            AppDelegate app;
            app.setQuitsAfterLastWindowClosed(false);
            SingleInstance instance;
            QCOMPARE(instance.start({}), SingleInstance::Outcome::listening);
            // The mask 0x0077 covers the read, write and execute bits of group and others, so the
            // socket must be open to its owner only.
            QCOMPARE(QFileInfo(SingleInstance::defaultSocketPath()).permissions() & 0x0077, QFile::Permissions());
            connect(&instance, &SingleInstance::filesReceived, &app, &AppDelegate::openHandedOver);
            connect(&instance, &SingleInstance::reopenRequested, &app, &AppDelegate::applicationShouldHandleReopen);
            connect(&instance, &SingleInstance::newWindowRequested, &app, &AppDelegate::newWindow);

            // A launch without arguments arrives as a reopen request, and with no document open
            // that makes a blank one.
            QVERIFY(launch(work.path(), {}));
            QTRY_COMPARE(names(app.documents()), QStringList{"Untitled"});
            // One name is relative and one absolute, so both forms pass through the hand-over.
            QVERIFY(launch(work.path(), {"--wait", "a.txt", work.filePath("b.txt")}));
            // The blank document made for the reopen gives way to the first file.
            QTRY_COMPARE(names(app.documents()), (QStringList{"a.txt", "b.txt"}));
            // The relative a.txt was resolved against the folder of the launched process, not that
            // of this one.
            QCOMPARE(app.documents().first()->path(), std::optional<QString>(QFileInfo(work.filePath("a.txt")).canonicalFilePath()));
            QVERIFY(launch(work.path(), {"--new-window"}));
            QTRY_COMPARE(names(app.documents()), (QStringList{"a.txt", "b.txt", "Untitled 2"}));
            QCOMPARE(WindowFrame::all().size(), 2);
        }
        for (WindowFrame* frame : WindowFrame::all())
            delete frame;
        Dialogs::setShared(nullptr);
        Preferences::setShared(nullptr);
    }

    void aStaleSocketIsReplaced() {
        const QByteArray path = SingleInstance::defaultSocketPath().toUtf8();
        // Plain system calls are used because bind creates the socket file and close leaves it in
        // place. The path is free for bind, since init removed any earlier file.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd); // bound, never listened on, never removed: what a crash leaves behind
        QVERIFY(QFileInfo::exists(SingleInstance::defaultSocketPath()));

        SingleInstance instance;
        // There is a file to hand over but nobody answers on the old socket, so this instance must
        // take the path and listen itself.
        QCOMPARE(instance.start({"/x.txt"}, false, 500), SingleInstance::Outcome::listening);
        QSignalSpy received(&instance, &SingleInstance::filesReceived);
        QSignalSpy reopened(&instance, &SingleInstance::reopenRequested);

        // Anything but a hand-over message is dropped without effect.
        QLocalSocket client;
        client.connectToServer(SingleInstance::defaultSocketPath());
        QVERIFY(client.waitForConnected(1000));
        // The message has the right shape, but its path is relative and so it is refused.
        client.write("{\"files\": [\"relative.txt\"]}\n");
        // Waiting for the other side to hang up makes sure the message was dealt with; before
        // that, zero signals would prove nothing.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.size() + reopened.size(), 0);
    }

    // Launches that start at the same instant still end with one instance that got every file.
    void simultaneousLaunchesElectOneInstance() {
        constexpr int launches = 6;
        // Together these form a starting gate: each thread reports on ready and blocks on go, and
        // the test opens go only when all six have reported.
        QSemaphore ready;
        QSemaphore go;
        std::atomic<int> listening = 0;
        std::atomic<int> handedOver = 0;
        std::atomic<int> received = 0;
        QList<QThread*> threads;
        for (int i = 0; i < launches; ++i) {
            // The loop variable is captured by value because it moves on while the threads run;
            // the counters are shared by reference and therefore atomic.
            threads.append(QThread::create([&, i] {
                SingleInstance instance;
                // Connected before start, so that no early message is missed.
                connect(&instance, &SingleInstance::filesReceived, &instance,
                        [&](const QStringList& files) { received += int(files.size()); }, Qt::DirectConnection);
                ready.release();
                go.acquire();
                switch (instance.start({QStringLiteral("/launch-%1.txt").arg(i)})) {
                case SingleInstance::Outcome::listening:
                    ++listening;
                    // Answers the others until every file is in, or a generous while.
                    for (QDeadlineTimer deadline(20000); received < launches - 1 && !deadline.hasExpired();)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                    break;
                // Each of these threads sent exactly one file, so five hand-overs add five to
                // received. The listener's own file is not sent and not counted.
                case SingleInstance::Outcome::handedOver:
                    ++handedOver;
                    break;
                // Counted nowhere, so a launch that ends up alone makes the totals below fall
                // short of six.
                case SingleInstance::Outcome::alone:
                    break;
                }
            }));
            threads.last()->start();
        }
        ready.acquire(launches);
        go.release(launches);
        for (QThread* thread : threads) {
            // Longer than the 20 seconds the listener may spend waiting, so a slow run fails on
            // the counts and not here.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        QCOMPARE(listening.load(), 1);
        QCOMPARE(handedOver.load(), launches - 1);
        QCOMPARE(received.load(), launches - 1);
    }

private:
    // Runs the real kelpad against the instance of this process, keeping this event loop alive.
    bool launch(const QString& workingDirectory, const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(workingDirectory);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child must work out the same socket path as this process, or it would find no
        // instance.
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(KELPAD_APP, arguments);
        if (!process.waitForStarted(5000))
            return false;
        // Polling with qWait lets the instance in this process answer the child; a blocking wait
        // for the end of the process would leave both waiting for each other.
        QDeadlineTimer deadline(15000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        if (process.state() != QProcess::NotRunning) {
            process.kill(); // it did not hand over and started an instance of its own
            process.waitForFinished();
            return false;
        }
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // One folder serves all tests of the object and is deleted with it, which is why init clears
    // the socket between tests.
    QTemporaryDir runtime;
};

QTEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
