// Opening a long file the way the application does (AppDelegate::open from the command line),
// timed from the start of the process: the window with its first screen painted, the whole text
// loaded, the longest stall of the event loop meanwhile (a heartbeat timer), and peak memory.
// Targets for 20 MB of C: first screen ≤ 0.5 s, all loaded ≤ 3 s, peak ≤ 10× the file.
//
//   bench_open_long [--size BYTES] [--keep FILE]   writes the C file, opens it, prints JSON
//   bench_open_long --open FILE                    opens FILE as is
//   --during fold|find|language   gives that command once the first screen is painted, while the
//                                 rest loads (its stall shows in longest_stall_ms)
//   --replace-after QUERY         Replace All of QUERY (literal) by its upper case once loaded, then
//                                 Undo: the time of each and the memory after them
//   --wrap-after                  turns wrapping on once loaded, as the menu command does: the time
//                                 until the view wraps, the longest stall meanwhile, memory after
//
// A small timed harness rather than Google Benchmark: the figures are once-per-process events.
#include "BenchInputs.h"
#include "app/AppDelegate.h"
#include "main/CodeView.h"
#include "main/EditorWindow.h"
#include "main/ElidedLabel.h"
#include "main/FindBar.h"
#include "platform/LargeBlocks.h"
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
// Milliseconds from the kernel starting this process to now (to a clock tick, 10 ms).
double sinceExecMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Field 22 (starttime) counts after the command name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double started = double(fields.value(19).toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    return BenchInputs::clockMs(CLOCK_BOOTTIME) - started;
}

// Paint events reach the filter before the widget paints; the stamp waits for the painting.
// Installed on the application: the window comes when the file has been read on another thread,
// and its first paint may come before anything here hears of the window.
class FirstPaint : public QObject {
public:
    std::function<void()> painted;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && painted && watched->parent() &&
            watched->parent()->objectName() == QLatin1String("codeView")) {
            QTimer::singleShot(0, this, [this] {
                if (painted) {
                    painted();
                    painted = nullptr;
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char** argv) {
    const double execToMain = sinceExecMs();
    QElapsedTimer clock;
    clock.start();
    // As the application's entry point does.
    LargeBlocks::keepApart();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Preferences::setShared(std::make_unique<MemoryPreferences>());
    // Process start to here, then the clock runs on from here, leaving out writing the input.
    double startup = execToMain + clock.nsecsElapsed() / 1e6;

    QString path;
    qsizetype size = 20'000'000;
    bool keep = false;
    QString during;
    QString replaceAfter;
    const bool wrapAfter = app.arguments().contains(QStringLiteral("--wrap-after"));
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--open"))
            path = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--size"))
            size = arguments[i + 1].toLongLong();
        else if (arguments[i] == QLatin1String("--keep"))
            path = arguments[i + 1], keep = true;
        else if (arguments[i] == QLatin1String("--during"))
            during = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--replace-after"))
            replaceAfter = arguments[i + 1];
    }
    const bool written = path.isEmpty() || keep;
    if (path.isEmpty())
        path = QStringLiteral("/tmp/kelpad-bench-open-%1.c").arg(getpid());
    if (written) {
        if (keep && QFileInfo::exists(path)) {
            // Reuse what an earlier run wrote.
        } else {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(BenchInputs::cSource(size)) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    clock.restart();
    const double fileBytes = double(QFileInfo(path).size());
    const long baseKb = BenchInputs::highWaterKb();

    AppDelegate delegate;
    delegate.setQuitsAfterLastWindowClosed(false);
    FirstPaint firstPaint;
    double shown = -1, painted = -1, loaded = -1, longestStall = 0, stallAt = 0, lastBeat = -1;
    int beats = 0;

    QTimer heartbeat;
    heartbeat.setInterval(2);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        if (shown < 0 && !delegate.documents().isEmpty())
            shown = now;
        if (shown < 0 && !delegate.opening()) {
            std::fprintf(stderr, "not opened\n");
            QCoreApplication::exit(1);
        }
        // Counted from the first screen on: before it the window is not there to answer.
        if (lastBeat >= 0 && painted >= 0 && now - lastBeat > longestStall) {
            longestStall = now - lastBeat;
            stallAt = now;
        }
        lastBeat = now;
        ++beats;
        const QList<EditorWindow*> open = delegate.documents();
        if (!during.isEmpty() && painted >= 0 && !open.isEmpty() && open.first()->loading()) {
            EditorWindow* window = open.first();
            if (during == QLatin1String("fold")) {
                window->fold(true);
            } else if (during == QLatin1String("find")) {
                // The last line of the file that is not a bracket alone: far past what is in.
                const QString& text = window->text();
                const qsizetype end = text.lastIndexOf(u'(');
                const qsizetype start = text.lastIndexOf(u'\n', end) + 1;
                window->showSearch();
                window->findBar()->query()->setText(text.sliced(start, end - start));
                window->findNext();
            } else if (during == QLatin1String("language")) {
                window->setLanguage(Language::plain());
            }
            during.clear();
        }
        if (loaded < 0 && painted >= 0 && !open.isEmpty() && !open.first()->loading()) {
            loaded = now;
            QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
        }
    });

    app.installEventFilter(&firstPaint);
    firstPaint.painted = [&] {
        painted = clock.nsecsElapsed() / 1e6;
        app.removeEventFilter(&firstPaint);
    };
    heartbeat.start();
    delegate.applicationDidFinishLaunching({path});
    if (app.exec() != 0)
        return 1;
    const long peakKb = BenchInputs::highWaterKb();
    EditorWindow* document = delegate.documents().first();
    QString wrapped;
    QString replaced;
    if (!replaceAfter.isEmpty()) {
        // Each runs on the UI thread to its end: its time is the stall it costs.
        QElapsedTimer replacing;
        replacing.start();
        document->showSearch();
        document->findBar()->query()->setText(replaceAfter);
        document->findBar()->replacement()->setText(replaceAfter.toUpper());
        document->replaceAll();
        QCoreApplication::processEvents();
        const qint64 replaceMs = replacing.restart();
        const QString said = document->status()->text();
        document->codeView()->undo();
        QCoreApplication::processEvents();
        replaced = QStringLiteral(", \"replace_ms\": %1, \"undo_ms\": %2, \"replaced\": \"%3\", \"after_replace_mb\": %4")
                       .arg(replaceMs)
                       .arg(replacing.elapsed())
                       .arg(said)
                       .arg(BenchInputs::highWaterKb() / 1024.0, 0, 'f', 1);
    }
    if (wrapAfter) {
        // As the menu command does: the preference, then every window follows it. The longest
        // gap between two turns of the event loop until the view wraps is the stall it costs.
        QElapsedTimer wrapping;
        wrapping.start();
        Preferences::shared().setValue(QStringLiteral("wordWrap"), true);
        document->applyPreferences();
        double longest = wrapping.nsecsElapsed() / 1e6, last = longest;
        while (document->codeView()->lineWrapMode() != QPlainTextEdit::WidgetWidth) {
            QCoreApplication::processEvents();
            const double now = wrapping.nsecsElapsed() / 1e6;
            longest = std::max(longest, now - last);
            last = now;
        }
        QCoreApplication::processEvents();
        longest = std::max(longest, wrapping.nsecsElapsed() / 1e6 - last);
        wrapped = QStringLiteral(", \"wrap_ms\": %1, \"wrap_longest_stall_ms\": %2, \"after_wrap_mb\": %3")
                      .arg(wrapping.elapsed())
                      .arg(longest, 0, 'f', 1)
                      .arg(BenchInputs::highWaterKb() / 1024.0, 0, 'f', 1);
    }

    std::printf("{\"bytes\": %.0f, \"lines\": %d, \"window_shown_ms\": %.0f, \"first_screen_ms\": %.0f, "
                "\"loaded_ms\": %.0f, \"longest_stall_ms\": %.1f, \"stall_ended_ms\": %.0f, \"heartbeats\": %d, "
                "\"peak_mb\": %.1f, \"peak_over_file\": %.2f, \"peak_growth_over_file\": %.2f, "
                "\"startup_ms\": %.0f%s%s}\n",
                fileBytes, document->codeView()->blockCount(), startup + shown, startup + painted, startup + loaded,
                longestStall, startup + stallAt, beats, peakKb / 1024.0, peakKb * 1024.0 / fileBytes,
                (peakKb - baseKb) * 1024.0 / fileBytes, startup, qPrintable(replaced), qPrintable(wrapped));
    if (!keep && written)
        QFile::remove(path);
    return 0;
}
