#pragma once

#include "syntax/CustomLanguage.h"
#include "syntax/Language.h"
#include "syntax/SyntaxSpan.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class QThread;

// Computes spans on a thread of its own, with a highlighting engine created on that thread, and
// hands them back to the thread that owns this object by a queued call. One job at a time: a
// newer job ends the running one. Destroying the worker ends its job and its thread; no result
// arrives afterwards.
class SpanWorker : public QObject {
    Q_OBJECT
public:
    // A snapshot of everything a job reads; nothing in it is shared with the caller's thread.
    struct Job {
        quint64 generation = 0;
        QString text;
        Language language;
        // An imported language's definition, read on the caller's thread (it lives in the
        // preferences); none for other languages or a removed definition.
        std::optional<CustomLanguage> definition;
        // Above 0 and below the text's length: the spans of the text's first `firstScreen`
        // units are reported first, then those of the whole text.
        qsizetype firstScreen = 0;
    };

    // Most processor time one pass of a job may use; a text that needs more shows no colours.
    static constexpr std::chrono::milliseconds jobLimit{5000};

    // `script` replaces the bundled highlighting script (tests); `limit` the job limit.
    explicit SpanWorker(std::optional<QByteArray> script = std::nullopt, std::chrono::milliseconds limit = jobLimit,
                        QObject* parent = nullptr);
    ~SpanWorker() override;

    // Starts the thread and its highlighting engine ahead of the first job, so that the script
    // is evaluated while the caller still sets up.
    void prepare();
    // Starts `job`, ending the running one and dropping one still waiting.
    void start(Job job);
    // Ends the running job and drops a waiting one; neither reports.
    void cancel();
    // A started job has not reported its whole-text spans yet.
    bool busy() const { return pending_.has_value(); }

signals:
    // The spans of the job's first screen (whole = false) or of its whole text. A job that ran
    // out of time reports no spans for its whole text.
    void finished(quint64 generation, const QList<SyntaxSpan>& spans, bool whole);

private:
    // What the owner hands to the thread.
    struct Queue {
        QMutex mutex;
        QWaitCondition wake;
        std::optional<Job> next;
        bool quitting = false;
        // Read by the engine between script steps; set by the owner to end the running job.
        std::atomic<bool> stop{false};
    };
    void run();
    void startThread();
    void deliver(quint64 generation, const QList<SyntaxSpan>& spans, bool whole);

    std::optional<QByteArray> script_;
    std::chrono::milliseconds limit_;
    Queue queue_;
    // A child, named "Colouring"; ends before this object does.
    QThread* thread_ = nullptr;
    bool prepared_ = false;
    std::optional<quint64> pending_;
};
