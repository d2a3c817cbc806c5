/*
 * Reads a file into memory after checking twice that it is a regular file: by path before opening,
 * and again on the open descriptor, because the path may name something else by then. Refusals and
 * system failures come back as UserError values, and a small guard closes the descriptor on each
 * way out.
 */
#include "platform/RegularFile.h"

#include "platform/LargeBlocks.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
UserError systemError(int error) { return UserError{QString::fromLocal8Bit(std::strerror(error))}; }

UserError notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return UserError{QStringLiteral("It is a folder.")};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return UserError{QStringLiteral("It is a device, not a regular file.")};
    if (S_ISFIFO(mode))
        return UserError{QStringLiteral("It is a pipe, not a regular file.")};
    if (S_ISSOCK(mode))
        return UserError{QStringLiteral("It is a socket, not a regular file.")};
    return UserError{QStringLiteral("It is not a regular file.")};
}

// Owns one descriptor, so the early returns in read need no cleanup; copying is deleted because
// two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
} // namespace

Result<QByteArray> RegularFile::read(const QString& path, qint64 limit) {
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return systemError(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);
    // Non-blocking, so a FIFO put in the file's place since the look above cannot hold us in
    // open(); the open descriptor is what gets checked and read.
    const Descriptor file(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return systemError(errno);
    if (::fstat(file.get(), &info) != 0)
        return systemError(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(info.st_mode);

    QByteArray bytes;
    // The size is a hint only: files in /proc say 0, and a file may grow while it is read.
    const qint64 expected = limit >= 0 ? std::min<qint64>(info.st_size, limit) : info.st_size;
    // Sets aside capacity only: size() stays 0 and grows with each append, which is what the
    // loop's limit test counts.
    bytes.reserve(qsizetype(expected) + 1);
    LargeBlocks::fillsWhole(bytes.data(), size_t(expected));
    char chunk[65536];
    while (limit < 0 || bytes.size() < limit) {
        // With a limit of 100000, a full first read brings 65536 bytes and the next asks for
        // 34464; a limit of 0 never enters the loop.
        const size_t wanted = limit < 0 ? sizeof chunk : size_t(std::min<qint64>(sizeof chunk, limit - bytes.size()));
        const ssize_t got = ::read(file.get(), chunk, wanted);
        if (got < 0) {
            // A signal came before any byte was transferred, so the same read is tried again.
            if (errno == EINTR)
                continue;
            return systemError(errno);
        }
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    return bytes;
}
