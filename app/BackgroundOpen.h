#pragma once

#include "platform/FileDigest.h"
#include "platform/Result.h"
#include "text/LineIndex.h"
#include "text/OpenedFile.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QThread;

// Reads, decodes and indexes one file on a thread of its own, so that opening a long file keeps
// the application answering; opened() comes back on the thread that started it. The file is
// refused or accepted whole, exactly as OpenedFile::open decides.
class BackgroundOpen : public QObject {
    Q_OBJECT
public:
    explicit BackgroundOpen(QString path, QObject* parent = nullptr);
    // Waits for the thread, which only reads and decodes: nothing of it outlives this object.
    ~BackgroundOpen() override;

    // Files larger than this many bytes are worth opening away from the UI thread.
    static bool worthIt(const QString& path);

    const QString& path() const { return path_; }
    // After opened(): the file or why it cannot be opened, and the line index of its text.
    Result<OpenedFile> takeFile();
    LineIndex takeIndex();
    // The digest of the bytes read, which are not kept.
    std::optional<FileDigest> takeDigest();

signals:
    void opened();

private:
    struct Outcome {
        std::optional<Result<OpenedFile>> file;
        LineIndex index;
        std::optional<FileDigest> digest;
    };
    QString path_;
    std::shared_ptr<Outcome> outcome_;
    QThread* thread_ = nullptr;
};
