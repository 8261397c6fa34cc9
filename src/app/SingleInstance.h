#pragma once
// One editor serves the user's desktop: a later start that names files hands
// them to it over a local socket only this user can reach, and waits until
// they are open. A lock file beside the socket says who serves, so two starts
// at the same moment agree on one.

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// Full path of the socket in the user's runtime folder; TARVEL_INSTANCE_SOCKET
// overrides the name.
QString InstanceSocketName();

QByteArray EncodeFileList(const QStringList &names);

// How long a later start waits for the serving instance to open its files
// (which may include a question to the user) before it opens them itself.
constexpr int HandOffAckTimeoutMs = 30000;
// How long the serving instance gives a connection to finish its message.
constexpr int HandOffIdleTimeoutMs = 10000;

enum class THandOffResult {
    NoInstance,      // nobody listens under the name
    Delivered,       // the serving instance has opened them all
    NotAcknowledged, // sent, but no word back in time: open them here
};

// Expands every name against this process's current folder and hands the list
// to the running instance.
THandOffResult HandOffToRunningInstance(const QStringList &arguments,
                                        const QString &serverName = InstanceSocketName(),
                                        int ackTimeoutMs = HandOffAckTimeoutMs);

enum class TStartRole {
    Serving,   // this process serves later starts
    Watching,  // another instance serves; this one takes over when it ends
    HandedOff, // the files went to the serving instance: end this process
};

class TInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TInstanceServer(QObject *parent = nullptr);
    ~TInstanceServer() override;

    // A start: with file names, hands them to the serving instance when there
    // is one; otherwise serves, or watches when another instance serves.
    TStartRole Start(const QStringList &arguments, const QString &serverName = InstanceSocketName());
    // Serves unless another live instance holds the name. Never touches the
    // socket of a live instance.
    bool Listen(const QString &serverName = InstanceSocketName());
    bool IsListening() const;
    // Serves now, or as soon as the instance that serves ends.
    void ServeWhenFree(const QString &serverName = InstanceSocketName());
    void SetIdleTimeout(int ms) { idleTimeoutMs_ = ms; }

signals:
    // Connected directly: the sender is acknowledged once this returns.
    // Messages that arrive before anything is connected wait for it.
    void filesReceived(const QStringList &names);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    struct Connection;
    void acceptConnection();
    void readConnection(const std::shared_ptr<Connection> &connection);
    void deliver(const std::shared_ptr<Connection> &connection);
    void deliverWaiting();

    QLocalServer *server_;
    std::unique_ptr<QLockFile> lock_;
    QLocalSocket *watch_ = nullptr;
    int idleTimeoutMs_ = HandOffIdleTimeoutMs;
    std::vector<std::shared_ptr<Connection>> waiting_;
};
