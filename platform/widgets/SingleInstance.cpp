#include "platform/widgets/SingleInstance.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// Longer messages are not ours: drop the connection instead of buffering without end.
constexpr qint64 maxMessage = 4 * 1024 * 1024;
const QByteArray acknowledgement = "ok\n";

bool peerIsSameUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == getuid();
}

struct Request {
    QStringList files;
    bool newWindow = false;
};

QByteArray encode(const Request& request) {
    const QJsonObject message{{QStringLiteral("files"), QJsonArray::fromStringList(request.files)},
                              {QStringLiteral("newWindow"), request.newWindow}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Request> decode(const QByteArray& line) {
    const QJsonDocument document = QJsonDocument::fromJson(line);
    const QJsonValue files = document.object().value(QLatin1String("files"));
    const QJsonValue newWindow = document.object().value(QLatin1String("newWindow"));
    if (!document.isObject() || !files.isArray() || !(newWindow.isBool() || newWindow.isUndefined()))
        return std::nullopt;
    Request request;
    request.newWindow = newWindow.toBool();
    for (const QJsonValue& file : files.toArray()) {
        if (!file.isString() || !QDir::isAbsolutePath(file.toString()))
            return std::nullopt;
        request.files.append(file.toString());
    }
    return request;
}
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return runtime + QStringLiteral("/kelpad.socket");
    return QDir::tempPath() + QStringLiteral("/kelpad-%1.socket").arg(getuid());
}

SingleInstance::Outcome SingleInstance::start(const QStringList& files, bool newWindow, int timeoutMs) {
    // Two launches at the same instant would both find nobody listening, and the second would
    // remove the first one's socket as stale. Whoever holds the lock decides alone; the next
    // launch then finds the socket answered. The lock is kept only while deciding; a lock left
    // by a process that died is taken over by QLockFile. When it cannot be had in time (a
    // folder we cannot write, a launch that hangs), this one decides without it as before.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.tryLock(3 * timeoutMs + 1000);
    switch (handOver(encode({files, newWindow}), timeoutMs)) {
    case Reach::handedOver:
        return Outcome::handedOver;
    case Reach::foreign:
        return listen(false) ? Outcome::listening : Outcome::alone;
    case Reach::nobody:
        break;
    }
    return listen(true) ? Outcome::listening : Outcome::alone;
}

SingleInstance::Reach SingleInstance::handOver(const QByteArray& message, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs))
        return Reach::nobody;
    // Never hand file names to a socket another user put in our place.
    if (!peerIsSameUser(socket))
        return Reach::foreign;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return Reach::nobody;
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == acknowledgement ? Reach::handedOver : Reach::nobody;
}

bool SingleInstance::listen(bool replaceStale) {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = server_->listen(path_);
    if (!listening && replaceStale && server_->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on it: left behind by an instance that did not exit cleanly.
        QLocalServer::removeServer(path_);
        listening = server_->listen(path_);
    }
    if (!listening) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        // A client that never finishes its message is dropped.
        QTimer::singleShot(10000, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable() > 0)
            receive(socket);
    }
}

void SingleInstance::receive(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxMessage)
            socket->abort();
        return;
    }
    const std::optional<Request> request = decode(socket->readLine(maxMessage));
    if (!request) {
        socket->abort();
        return;
    }
    socket->write(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    // Opening may show alerts with nested event loops: not from inside the socket's signal.
    QTimer::singleShot(0, this, [this, request = *request] {
        if (!request.files.isEmpty())
            emit filesReceived(request.files);
        else if (request.newWindow)
            emit newWindowRequested();
        else
            emit reopenRequested();
    });
}
