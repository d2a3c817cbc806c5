#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One Kelpad per user: a later launch hands its files to the running instance over a local socket
// and exits. The socket lives in $XDG_RUNTIME_DIR (else the temporary folder, with the user id in
// its name), is readable by its owner only, and both ends check that the peer is the same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultSocketPath();

    enum class Outcome {
        handedOver, // a running instance took the files: this process should exit
        listening,  // this process is the instance later launches reach
        alone,      // neither (the socket is taken by something else): run without hand-over
    };
    // Hands the files (absolute paths; none asks the running instance to reopen, or for a new
    // window) to a running instance, or else starts listening. A socket nobody answers on is
    // stale and replaced. Launches decide one at a time, under a lock file beside the socket.
    Outcome start(const QStringList& files, bool newWindow = false, int timeoutMs = 3000);

signals:
    // Files handed over by a later launch, as absolute paths in its order.
    void filesReceived(const QStringList& files);
    // A later launch without files.
    void reopenRequested();
    // A later launch without files asking for a new window.
    void newWindowRequested();

private:
    enum class Reach { handedOver, nobody, foreign };
    Reach handOver(const QByteArray& message, int timeoutMs);
    bool listen(bool replaceStale);
    void accept();
    void receive(QLocalSocket* socket);

    QString path_;
    QLocalServer* server_ = nullptr;
};
