#include "syntax/SpanWorker.h"

#include "syntax/PrismEngine.h"
#include "syntax/SyntaxGrammar.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {
// Typing comes before colouring: the processor goes to the UI thread as soon as it wakes, also
// while this thread and the engine's own (its garbage collector's and compiler's, which start from
// it and take its priority) keep every core busy. Qt's thread priorities below normal leave an
// ordinary Linux thread as it is, so the thread lowers its own.
void yieldToTheUserInterface() {
#ifdef Q_OS_LINUX
    constexpr int niceness = 10;
    setpriority(PRIO_PROCESS, id_t(gettid()), niceness);
#endif
}

// The spans of `text` for the job's language; none when ended from outside.
// The engine is made on first need, so a thread that colours only imported languages has none.
std::optional<QList<SyntaxSpan>> spansOf(const SpanWorker::Job& job, const QString& text,
                                         std::unique_ptr<PrismEngine>& engine, const std::optional<QByteArray>& script,
                                         const std::atomic<bool>& stop, std::chrono::milliseconds limit) {
    if (job.language == Language::plain())
        return QList<SyntaxSpan>();
    if (job.language.grammar == QLatin1String("custom")) {
        if (!job.definition)
            return QList<SyntaxSpan>();
        QList<SyntaxSpan> spans = SyntaxGrammar::customSpans(*job.definition, text);
        if (stop.load())
            return std::nullopt;
        return spans;
    }
    if (!engine)
        engine = std::make_unique<PrismEngine>(script ? script : PrismEngine::bundledScript());
    return engine->spans(job.language, text, stop, limit);
}
} // namespace

SpanWorker::SpanWorker(std::optional<QByteArray> script, std::chrono::milliseconds limit, QObject* parent)
    : QObject(parent), script_(std::move(script)), limit_(limit) {}

SpanWorker::~SpanWorker() {
    if (!thread_)
        return;
    {
        const QMutexLocker locker(&queue_.mutex);
        queue_.next.reset();
        queue_.quitting = true;
        queue_.stop = true;
        queue_.wake.wakeAll();
    }
    thread_->wait();
    // Results the thread posted before it ended are addressed to this object and go with it.
}

void SpanWorker::start(Job job) {
    pending_ = job.generation;
    {
        const QMutexLocker locker(&queue_.mutex);
        queue_.next = std::move(job);
        queue_.stop = true;
        queue_.wake.wakeAll();
    }
    startThread();
}

void SpanWorker::prepare() {
    if (thread_)
        return;
    prepared_ = true;
    startThread();
}

void SpanWorker::startThread() {
    if (thread_)
        return;
    thread_ = QThread::create([this] { run(); });
    thread_->setParent(this);
    thread_->setObjectName(QStringLiteral("Colouring"));
    thread_->start();
}

void SpanWorker::cancel() {
    pending_.reset();
    if (!thread_)
        return;
    const QMutexLocker locker(&queue_.mutex);
    queue_.next.reset();
    queue_.stop = true;
}

void SpanWorker::run() {
    yieldToTheUserInterface();
    // Created, used and destroyed on this thread only.
    std::unique_ptr<PrismEngine> engine;
    if (prepared_)
        engine = std::make_unique<PrismEngine>(script_ ? script_ : PrismEngine::bundledScript());
    Queue& queue = queue_;
    for (;;) {
        Job job;
        {
            QMutexLocker locker(&queue.mutex);
            while (!queue.next && !queue.quitting)
                queue.wake.wait(&queue.mutex);
            if (queue.quitting)
                break;
            job = std::move(*queue.next);
            queue.next.reset();
            queue.stop = false;
        }
        const auto post = [this](quint64 generation, QList<SyntaxSpan> spans, bool whole) {
            QMetaObject::invokeMethod(
                this, [this, generation, spans = std::move(spans), whole] { deliver(generation, spans, whole); },
                Qt::QueuedConnection);
        };
        if (job.firstScreen > 0 && job.firstScreen < job.text.size()) {
            const std::optional<QList<SyntaxSpan>> first =
                spansOf(job, job.text.left(job.firstScreen), engine, script_, queue.stop, limit_);
            if (queue.stop.load())
                continue;
            if (first)
                post(job.generation, *first, false);
        }
        const std::optional<QList<SyntaxSpan>> whole = spansOf(job, job.text, engine, script_, queue.stop, limit_);
        if (queue.stop.load())
            continue;
        // Out of time: the text shows no colours rather than colours that stop halfway.
        post(job.generation, whole.value_or(QList<SyntaxSpan>()), true);
    }
}

void SpanWorker::deliver(quint64 generation, const QList<SyntaxSpan>& spans, bool whole) {
    // A job superseded or cancelled after it posted still reports nothing.
    if (pending_ != generation)
        return;
    if (whole)
        pending_.reset();
    emit finished(generation, spans, whole);
}
