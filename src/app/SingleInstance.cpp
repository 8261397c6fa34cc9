#include "app/SingleInstance.h"

#include "app/HandOffMessage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMetaMethod>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

constexpr char kAck = '\x06';
constexpr int kConnectTimeoutMs = 2000;
constexpr int kWriteTimeoutMs = 5000;
// A start that finds the name held by another start that is not listening
// yet tries again for this long before it opens its files itself.
constexpr int kStartRaceMs = 5000;
constexpr int kStartRetryMs = 50;
constexpr int kWatchRetryMs = 1000;

QString sanitized(QString s)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    return s.replace(unsafe, QStringLiteral("_"));
}

QString lockFileName(const QString &serverName)
{
    return serverName + QStringLiteral(".lock");
}

} // namespace

QString InstanceSocketName()
{
    QString name = qEnvironmentVariable("TARVEL_INSTANCE_SOCKET");
    if (name.isEmpty()) {
        // One editor per user and display.
        QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (display.isEmpty())
            display = qEnvironmentVariable("DISPLAY");
        name = QStringLiteral("tarvel-instance") + (display.isEmpty() ? QString() : "-" + sanitized(display));
    }
    if (QDir::isAbsolutePath(name))
        return name;
    // The runtime folder belongs to the user alone (Qt insists on mode 0700).
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(sanitized(name));
}

QByteArray EncodeFileList(const QStringList &names)
{
    std::vector<std::string> list;
    list.reserve(names.size());
    for (const QString &name : names)
        list.push_back(name.toStdString());
    const std::string bytes = tarvel::EncodeHandOff(list);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

THandOffResult HandOffToRunningInstance(const QStringList &arguments, const QString &serverName,
                                        int ackTimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return THandOffResult::NoInstance;
    QStringList names;
    for (const QString &argument : arguments)
        names.append(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
    socket.write(EncodeFileList(names));
    if (!socket.waitForBytesWritten(kWriteTimeoutMs))
        return THandOffResult::NotAcknowledged;
    // The receiver may be asking the user about a file; past the limit the
    // files are better opened here than not at all.
    const QDeadlineTimer deadline(ackTimeoutMs);
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return THandOffResult::NotAcknowledged;
    }
    return socket.read(1) == QByteArray(1, kAck) ? THandOffResult::Delivered
                                                 : THandOffResult::NotAcknowledged;
}

struct TInstanceServer::Connection {
    QPointer<QLocalSocket> socket;
    QTimer *idle = nullptr; // owned by the socket
    tarvel::THandOffParser parser;
};

TInstanceServer::TInstanceServer(QObject *parent) : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TInstanceServer::acceptConnection);
}

TInstanceServer::~TInstanceServer()
{
    // The socket goes before the lock, so whoever takes the lock next finds
    // the name free.
    server_->close();
    lock_.reset();
}

TStartRole TInstanceServer::Start(const QStringList &arguments, const QString &serverName)
{
    if (!arguments.isEmpty()) {
        const QDeadlineTimer deadline(kStartRaceMs);
        for (;;) {
            if (Listen(serverName))
                return TStartRole::Serving;
            const THandOffResult result = HandOffToRunningInstance(arguments, serverName);
            if (result == THandOffResult::Delivered)
                return TStartRole::HandedOff;
            // Not acknowledged, or still nobody listening after a while: the
            // files open here.
            if (result == THandOffResult::NotAcknowledged || deadline.hasExpired())
                break;
            // Another start holds the name and is about to listen.
            QThread::msleep(kStartRetryMs);
        }
    }
    ServeWhenFree(serverName);
    return IsListening() ? TStartRole::Serving : TStartRole::Watching;
}

bool TInstanceServer::Listen(const QString &serverName)
{
    if (server_->isListening())
        return server_->fullServerName() == serverName;
    // Held for as long as this instance serves. Only the process that holds
    // it may remove or create the socket; a dead holder's lock is stale by
    // its process id, never by age.
    auto lock = std::make_unique<QLockFile>(lockFileName(serverName));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    // Nobody serves: a socket left here is from a program that ended without
    // cleaning up.
    QLocalServer::removeServer(serverName);
    if (!server_->listen(serverName))
        return false;
    lock_ = std::move(lock);
    return true;
}

void TInstanceServer::ServeWhenFree(const QString &serverName)
{
    if (Listen(serverName))
        return;
    // Keep a line open to the serving instance; it drops when that one ends
    // (or when it drops the silent line, and then the lock says it lives).
    delete watch_;
    watch_ = new QLocalSocket(this);
    auto retry = [this, serverName](int delayMs) {
        if (!watch_)
            return;
        watch_->deleteLater();
        watch_ = nullptr;
        QTimer::singleShot(delayMs, this, [this, serverName] { ServeWhenFree(serverName); });
    };
    connect(watch_, &QLocalSocket::disconnected, this, [retry] { retry(0); });
    // Never connected (the server went away meanwhile, or is not listening yet): try again later.
    connect(watch_, &QLocalSocket::errorOccurred, this, [this, retry] {
        if (watch_ && watch_->state() == QLocalSocket::UnconnectedState)
            retry(kWatchRetryMs);
    });
    watch_->connectToServer(serverName);
}

bool TInstanceServer::IsListening() const
{
    return server_->isListening();
}

void TInstanceServer::acceptConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that connects and never finishes is dropped.
        connection->idle = new QTimer(socket);
        connection->idle->setSingleShot(true);
        connect(connection->idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connection->idle->start(idleTimeoutMs_);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, connection] { readConnection(connection); });
        if (socket->bytesAvailable() > 0)
            readConnection(connection);
    }
}

void TInstanceServer::readConnection(const std::shared_ptr<Connection> &connection)
{
    QLocalSocket *socket = connection->socket;
    if (!socket || connection->parser.Status() != tarvel::THandOffParser::TStatus::NeedMore)
        return;
    const QByteArray bytes = socket->readAll();
    switch (connection->parser.Feed({bytes.constData(), std::size_t(bytes.size())})) {
    case tarvel::THandOffParser::TStatus::NeedMore:
        connection->idle->start(idleTimeoutMs_);
        return;
    case tarvel::THandOffParser::TStatus::Malformed:
        socket->abort();
        socket->deleteLater();
        return;
    case tarvel::THandOffParser::TStatus::Complete:
        // Opening the files may ask the user; that is no idleness of the peer.
        connection->idle->stop();
        break;
    }
    if (!isSignalConnected(QMetaMethod::fromSignal(&TInstanceServer::filesReceived))) {
        waiting_.push_back(connection);
        return;
    }
    deliver(connection);
}

void TInstanceServer::deliver(const std::shared_ptr<Connection> &connection)
{
    QStringList names;
    for (const std::string &name : connection->parser.Names())
        names.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
    emit filesReceived(names);
    // The handler may have run an event loop in which the peer went away.
    if (QLocalSocket *socket = connection->socket) {
        socket->write(QByteArray(1, kAck));
        socket->flush();
        socket->disconnectFromServer();
    }
}

void TInstanceServer::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TInstanceServer::filesReceived) && !waiting_.empty())
        QMetaObject::invokeMethod(this, &TInstanceServer::deliverWaiting, Qt::QueuedConnection);
}

void TInstanceServer::deliverWaiting()
{
    std::vector<std::shared_ptr<Connection>> waiting;
    waiting.swap(waiting_);
    for (const auto &connection : waiting) {
        // A peer that gave up waiting has opened its files itself.
        if (connection->socket && connection->socket->state() == QLocalSocket::ConnectedState)
            deliver(connection);
    }
}
