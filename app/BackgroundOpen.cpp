#include "app/BackgroundOpen.h"

#include "main/ProgressiveLoad.h"

#include <QFileInfo>
#include <QThread>
#include <thread>

BackgroundOpen::BackgroundOpen(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)), outcome_(std::make_shared<Outcome>()) {
    thread_ = QThread::create([outcome = outcome_, path = path_] {
        // Only the digest of the bytes is kept: taken beside the decoding and the indexing,
        // which take longer together, it costs no time, and the bytes go before the window comes.
        std::thread hashing;
        outcome->file = OpenedFile::open(path, [&outcome, &hashing](const QByteArray& bytes) {
            hashing = std::thread([&outcome, bytes] { outcome->digest = FileDigest(bytes); });
        });
        if (outcome->file->ok())
            outcome->index = LineIndex(outcome->file->value().file.text);
        if (hashing.joinable())
            hashing.join();
        if (outcome->file->ok())
            outcome->file->value().bytes = QByteArray();
    });
    thread_->setObjectName(QStringLiteral("Opening"));
    // Delivered here after the thread's last write, which it therefore sees.
    connect(thread_, &QThread::finished, this, &BackgroundOpen::opened, Qt::QueuedConnection);
    thread_->start();
}

BackgroundOpen::~BackgroundOpen() {
    thread_->wait();
    delete thread_;
}

bool BackgroundOpen::worthIt(const QString& path) {
    // A text has at most as many UTF-16 units as its file has bytes: a smaller file never loads
    // progressively and opens at once.
    const QFileInfo info(path);
    return info.isFile() && info.size() > ProgressiveLoad::threshold;
}

Result<OpenedFile> BackgroundOpen::takeFile() {
    Result<OpenedFile> file = std::move(*outcome_->file);
    outcome_->file.reset();
    return file;
}

LineIndex BackgroundOpen::takeIndex() { return std::move(outcome_->index); }

std::optional<FileDigest> BackgroundOpen::takeDigest() { return std::move(outcome_->digest); }
