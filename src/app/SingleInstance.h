#pragma once
// One editor serves the user's desktop: a later start that names files hands
// them to it over a local socket only this user can reach, and waits until
// they are open.

#include <QObject>
#include <QStringList>

class QLocalServer;

// Full path of the socket in the user's runtime folder; TARVEL_INSTANCE_SOCKET
// overrides the name.
QString InstanceSocketName();

// Names travel whole (length-prefixed UTF-8), commas and all.
QByteArray EncodeFileList(const QStringList &names);
// Decodes a complete message; false while more bytes are needed or when malformed
// (then *malformed is set).
bool DecodeFileList(const QByteArray &data, QStringList &names, bool *malformed = nullptr);

// Expands every name against this process's current folder and hands the list
// to the running instance. True once that instance has opened them all.
bool HandOffToRunningInstance(const QStringList &arguments,
                              const QString &serverName = InstanceSocketName());

class TInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TInstanceServer(QObject *parent = nullptr);
    ~TInstanceServer() override;
    // Serves unless another live instance already does.
    bool Listen(const QString &serverName = InstanceSocketName());
    bool IsListening() const;
    // Serves now, or as soon as the instance that serves ends.
    void ServeWhenFree(const QString &serverName = InstanceSocketName());

signals:
    // Connected directly: the sender is acknowledged once this returns.
    void filesReceived(const QStringList &names);

private:
    void acceptConnection();
    QLocalServer *server_;
    class QLocalSocket *watch_ = nullptr;
};
