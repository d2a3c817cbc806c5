/*
 * Tests the worker that colours text on a thread of its own and reports through its finished
 * signal, which carries the job's generation, the spans and whether they cover the whole text.
 * Tests start a job, let the event loop run until busy() turns false and then look at the
 * collected reports. Small scripts that wait or never return stand in for the engine where timing
 * matters. Together the tests cover equal results with the synchronous path, replaced jobs, the
 * time limit, destruction, thread priority and the early report for the first screen.
 */
#include "platform/Preferences.h"
#include "tests/support/MemoryPreferences.h"
#include "syntax/SpanWorker.h"
#include "syntax/SyntaxGrammar.h"
#include "LogCapture.h"
#include "SpanDump.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {
// Takes about `ms` milliseconds per call, then colours the whole text: a keyword for language
// "a", a string for any other.
QByteArray slowScript(int ms) {
    return QStringLiteral("function aeTokens(id, grammar, text) {"
                          "  var start = Date.now(); while (Date.now() - start < %1) {}"
                          "  return [[0, text.length, id === 'a' ? 'keyword' : 'string']]; }")
        .arg(ms)
        .toUtf8();
}
// Never returns for the text "hang"; colours anything else at once.
const QByteArray hangingScript = "function aeTokens(id, grammar, text) {"
                                 "  while (text === 'hang') {}"
                                 "  return [[0, text.length, 'number']]; }";

// Only the id matters here, since the test scripts look at the id and the text and ignore the
// grammar.
Language scripted(const QString& id) { return Language{id, id, QStringLiteral("g"), {}, {}, {}}; }

// The definition is worked out here, on the calling thread, and travels inside the job. The first
// screen keeps its default.
SpanWorker::Job job(quint64 generation, const QString& text, const Language& language) {
    SpanWorker::Job result;
    result.generation = generation;
    result.text = text;
    result.language = language;
    result.definition = SyntaxGrammar::definitionOf(language);
    return result;
}

bool installMine() {
    return CustomLanguage::install(R"({"name": "Mine", "extensions": [], "keywords": ["if", "else"], "lineComment": "#"})").ok();
}

// One finished signal, with the spans already dumped so that they compare as text.
struct Report {
    quint64 generation;
    QString spans;
    bool whole;
};
} // namespace

class TestSpanWorker : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so each starts
    // with new preferences held in memory.
    void init() { Preferences::setShared(std::make_unique<MemoryPreferences>()); }
    void cleanup() { Preferences::setShared(nullptr); }

    // The worker's spans are exactly those the synchronous path gives.
    void sameSpansAsOnTheCallingThread_data() {
        QTest::addColumn<QString>("languageId");
        QTest::addColumn<QString>("text");
        QTest::newRow("catalogue") << "javascript" << "// note\nconst x = f(\"s\", 42); /* c */ class A {}\n";
        QTest::newRow("imported") << "custom:Mine" << "if x = 'a' # else 0x1F\nelse 12";
        QTest::newRow("plain") << "plain" << "if (x) { return 1; }";
    }
    void sameSpansAsOnTheCallingThread() {
        QFETCH(QString, languageId);
        QFETCH(QString, text);
        // Has to come before the loop below, which takes the first custom language and needs the
        // list to have one.
        QVERIFY(installMine());
        Language language = Language::plain();
        for (const Language& candidate : Language::builtIn() + QList<Language>{CustomLanguage::all().first().language()})
            if (candidate.id == languageId)
                language = candidate;
        // If no candidate had the id, the language would still be plain and the row would test the
        // wrong one.
        QCOMPARE(language.id, languageId);
        const QString expected = dump(SyntaxGrammar(language).spans(text));
        // Two empty results would be equal and prove nothing, so languages with a grammar must
        // give some spans.
        if (languageId != QLatin1String("plain"))
            QVERIFY(!expected.isEmpty());

        SpanWorker worker;
        QSignalSpy finished(&worker, &SpanWorker::finished);
        worker.start(job(7, text, language));
        // start() returns before the job is done, and the worker already counts as busy.
        QVERIFY(worker.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!worker.busy(), 30000);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].value<quint64>(), quint64(7));
        QCOMPARE(dump(finished[0][1].value<QList<SyntaxSpan>>()), expected);
        // The job sets no first screen, so its single report covers the whole text.
        QCOMPARE(finished[0][2].toBool(), true);
    }

    // Ten jobs in a row while the first runs: only the last one reports.
    void newerJobEndsRunningOne() {
        // Each call takes about 300 ms, while the starts below are spread over some 140 ms, so the
        // newer jobs arrive while the first would still be running.
        SpanWorker worker(slowScript(300));
        QList<Report> reports;
        connect(&worker, &SpanWorker::finished, this,
                [&](quint64 generation, const QList<SyntaxSpan>& spans, bool whole) { reports.append({generation, dump(spans), whole}); });
        worker.start(job(1, QStringLiteral("x"), scripted("a")));
        QTest::qWait(50); // the first job is running
        for (quint64 generation = 2; generation <= 10; ++generation) {
            // The text has as many units as the generation number, so the length of the reported
            // span tells which job it came from: 0+10 is the tenth.
            worker.start(job(generation, QString(int(generation), u'x'), scripted("a")));
            QTest::qWait(10);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!worker.busy(), 30000);
        // Gives a late report from a replaced job time to arrive and be counted.
        QTest::qWait(100);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].generation, quint64(10));
        QCOMPARE(reports[0].spans, QStringLiteral("0+10 keyword"));
        QVERIFY(reports[0].whole);
    }

    // A script that never ends is stopped at the job limit: no spans, one log line, the caller's
    // thread answering throughout, and the next job runs normally.
    void jobLimitEndsARunawayScript() {
        LogCapture log;
        SpanWorker worker(hangingScript, std::chrono::milliseconds(300));
        QList<Report> reports;
        connect(&worker, &SpanWorker::finished, this,
                [&](quint64 generation, const QList<SyntaxSpan>& spans, bool whole) { reports.append({generation, dump(spans), whole}); });
        int beats = 0;
        // This timer fires from the event loop of the test's own thread, so the beats would stop
        // if the worker blocked its caller.
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, this, [&] { ++beats; });
        heartbeat.start(10);
        worker.start(job(1, QStringLiteral("hang"), scripted("a")));
        QTRY_VERIFY_WITH_TIMEOUT(!worker.busy(), 30000);
        QVERIFY(beats > 3);
        QCOMPARE(reports.size(), 1);
        // A stopped job still reports, with no spans and marked as whole, so a receiver waiting
        // for that generation gets an answer.
        QCOMPARE(reports[0].spans, QString());
        QVERIFY(reports[0].whole);
        // The limit of 300 ms appears in the log as 0.3 s.
        QCOMPARE(log.lines, QStringList{"Kelpad syntax engine: colouring stopped after 0.3 s"});

        // The same worker is used again, so ending the runaway script must leave the engine able
        // to run. The log still holds one line afterwards.
        worker.start(job(2, QStringLiteral("fine"), scripted("a")));
        QTRY_VERIFY_WITH_TIMEOUT(!worker.busy(), 30000);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports[1].spans, QStringLiteral("0+4 number"));
        QCOMPARE(log.lines.size(), 1);
    }

    // Destroyed in the middle of a job: its thread has ended and nothing reports later.
    void destroyedWhileRunning() {
        int reports = 0;
        auto worker = std::make_unique<SpanWorker>(hangingScript);
        connect(worker.get(), &SpanWorker::finished, this, [&] { ++reports; });
        worker->start(job(1, QStringLiteral("hang"), scripted("a")));
        // The thread is found as a child of the worker by its object name, so the test depends on
        // both.
        QThread* thread = worker->findChild<QThread*>(QStringLiteral("Colouring"));
        QVERIFY(thread);
        // The spy is attached while the worker still exists, because the thread is its child and
        // the pointer is not to be used after the reset.
        QSignalSpy ended(thread, &QThread::finished);
        QTest::qWait(200);
        QVERIFY(thread->isRunning());
        worker.reset();
        // No event loop runs between the reset and this check, so the destructor itself has to
        // wait until the thread has ended.
        QCOMPARE(ended.size(), 1);
        QTest::qWait(100);
        QCOMPARE(reports, 0);
    }

    // The colouring thread runs below the caller's priority, so typing gets the processor first.
    void colouringYieldsToTheCaller() {
#ifdef Q_OS_LINUX
        SpanWorker worker(hangingScript);
        worker.start(job(1, QStringLiteral("hang"), scripted("a")));
        // Gives the thread time to start and take its name and priority. The script never returns
        // for this text, so the thread is still there to be read.
        QTest::qWait(200);
        // The nineteenth field of a thread's stat, after its name in parentheses, is its nice value.
        const auto niceOf = [](const QString& task) {
            QFile stat(task + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                return -100;
            const QByteArray line = stat.readAll();
            // The name may itself hold spaces or parentheses, so the split starts after the last
            // one. Index 0 is then the third field, which puts the nineteenth at index 16.
            return line.mid(line.lastIndexOf(')') + 2).split(' ').value(16).toInt();
        };
        std::optional<int> colouring;
        // This directory has one entry for each thread of the process, named by its thread id.
        for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
            // The kernel ends the name with a line feed, hence the trimming. It keeps at most 15
            // characters, which "Colouring" fits.
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Colouring")
                colouring = niceOf(QStringLiteral("/proc/self/task/") + tid);
        }
        QVERIFY(colouring);
        // A higher nice value means a lower priority, and /proc/thread-self is the thread that
        // runs this test.
        QVERIFY2(*colouring > niceOf(QStringLiteral("/proc/thread-self")), qPrintable(QString::number(*colouring)));
#else
        QSKIP("thread priorities are read from /proc");
#endif
    }

    // With a first screen, its spans come first, then the whole text's.
    void firstScreenThenWhole() {
        const Language javascript = *Language::fromRawValue(QStringLiteral("JavaScript"));
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("const v%1 = \"s\"; // c\n").arg(i);
        SpanWorker worker;
        QList<Report> reports;
        connect(&worker, &SpanWorker::finished, this,
                [&](quint64 generation, const QList<SyntaxSpan>& spans, bool whole) { reports.append({generation, dump(spans), whole}); });
        SpanWorker::Job first = job(3, text, javascript);
        // Asks for an early report on the first 100 units. The first lines have 21 units each, so
        // the cut falls inside the fifth line.
        first.firstScreen = 100;
        worker.start(first);
        QTRY_VERIFY_WITH_TIMEOUT(!worker.busy(), 30000);
        QCOMPARE(reports.size(), 2);
        QVERIFY(!reports[0].whole);
        // The early spans equal those of the cut text coloured alone, as if it ended at unit 100.
        // The second report then covers everything from the start and does not just add the rest.
        QCOMPARE(reports[0].spans, dump(SyntaxGrammar(javascript).spans(text.left(100))));
        QVERIFY(reports[1].whole);
        QCOMPARE(reports[1].spans, dump(SyntaxGrammar(javascript).spans(text)));
    }
};

QTEST_GUILESS_MAIN(TestSpanWorker)
#include "tst_SpanWorker.moc"
