#include "platform/Log.h"

#include <QMutex>
#include <cstdio>
#include <syslog.h>

namespace {
Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

// Colouring writes from its worker thread; one line at a time reaches the sink.
QMutex& sinkLock() {
    static QMutex lock;
    return lock;
}
} // namespace

void Log::write(const QString& line) {
    const QMutexLocker locker(&sinkLock());
    if (const Sink& sink = currentSink()) {
        sink(line);
        return;
    }
    const QByteArray utf8 = line.toUtf8();
    std::fprintf(stderr, "%s\n", utf8.constData());
    syslog(LOG_NOTICE, "%s", utf8.constData());
}

Log::Sink Log::setSink(Sink sink) {
    const QMutexLocker locker(&sinkLock());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}
