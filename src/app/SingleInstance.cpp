#include "app/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

constexpr char kMagic[4] = {'T', 'R', 'V', '1'};
constexpr char kAck = '\x06';
constexpr quint32 kMaxNames = 100000;
constexpr quint32 kMaxNameBytes = 1 << 16;
constexpr qsizetype kMaxMessageBytes = 16 << 20;

QString sanitized(QString s)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    return s.replace(unsafe, QStringLiteral("_"));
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
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.writeRawData(kMagic, 4);
    out << quint32(names.size());
    for (const QString &name : names) {
        const QByteArray bytes = name.toUtf8();
        out << quint32(bytes.size());
        out.writeRawData(bytes.constData(), int(bytes.size()));
    }
    return data;
}

bool DecodeFileList(const QByteArray &data, QStringList &names, bool *malformed)
{
    if (malformed)
        *malformed = false;
    auto fail = [&] {
        if (malformed)
            *malformed = true;
        return false;
    };
    if (data.size() < 8)
        return data.size() >= 4 && !data.startsWith(QByteArray(kMagic, 4)) ? fail() : false;
    if (!data.startsWith(QByteArray(kMagic, 4)))
        return fail();
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);
    in.skipRawData(4);
    quint32 count = 0;
    in >> count;
    if (count > kMaxNames)
        return fail();
    QStringList result;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        in >> length;
        if (in.status() != QDataStream::Ok)
            return false;
        if (length > kMaxNameBytes)
            return fail();
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        if (in.readRawData(bytes.data(), int(length)) != int(length))
            return false;
        result.append(QString::fromUtf8(bytes));
    }
    if (in.status() != QDataStream::Ok)
        return false;
    names = result;
    return true;
}

bool HandOffToRunningInstance(const QStringList &arguments, const QString &serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(2000))
        return false;
    QStringList names;
    for (const QString &argument : arguments)
        names.append(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
    socket.write(EncodeFileList(names));
    if (!socket.waitForBytesWritten(5000))
        return false;
    // No time limit: the receiver may be asking the user about a file.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(-1))
            return false;
    }
    return socket.read(1) == QByteArray(1, kAck);
}

TInstanceServer::TInstanceServer(QObject *parent) : QObject(parent), server_(new QLocalServer(this))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TInstanceServer::acceptConnection);
}

TInstanceServer::~TInstanceServer() = default;

bool TInstanceServer::Listen(const QString &serverName)
{
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(500))
            return false; // a live instance serves already
    }
    // Whatever is left of a program that ended without cleaning up.
    QLocalServer::removeServer(serverName);
    return server_->listen(serverName);
}

void TInstanceServer::ServeWhenFree(const QString &serverName)
{
    if (Listen(serverName))
        return;
    // Keep a line open to the serving instance; it drops when that one ends.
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
    // Never connected (the server went away meanwhile, or listening failed): try again later.
    connect(watch_, &QLocalSocket::errorOccurred, this, [this, retry] {
        if (watch_ && watch_->state() == QLocalSocket::UnconnectedState)
            retry(1000);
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, done] {
            if (*done)
                return;
            buffer->append(socket->readAll());
            QStringList names;
            bool malformed = false;
            if (!DecodeFileList(*buffer, names, &malformed)) {
                if (malformed || buffer->size() > kMaxMessageBytes) {
                    *done = true;
                    socket->disconnectFromServer();
                }
                return;
            }
            *done = true;
            QPointer<QLocalSocket> alive(socket);
            emit filesReceived(names);
            if (alive) {
                alive->write(QByteArray(1, kAck));
                alive->flush();
                alive->disconnectFromServer();
            }
        });
    }
}
