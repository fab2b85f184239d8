#include "help/channel.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QtEndian>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace sq::help {

namespace {

constexpr int kAnswerMs = 5000;
constexpr char kShown = 'k';
// A request is a file's name (as QDataStream writes a QString: its length in bytes, then
// UTF-16) and a topic. A name longer than any path is no request.
constexpr quint32 kMaxNameBytes = 4096 * 2;
constexpr qint64 kMaxRequest = 4 + kMaxNameBytes + 4;

// The display the viewer shows on, as a safe file-name part.
QString DisplayTag() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = QGuiApplication::platformName();
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return display;
}

// A real folder (no link) of this user's that nobody else may enter.
bool PrivateFolder(const QByteArray& path) {
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0777) == 0700;
}

// Only a socket of this user's is a viewer of this user's.
bool OwnSocket(const QString& path) {
    struct stat st {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode) &&
           st.st_uid == getuid();
}

} // namespace

QString ChannelName() {
    // XDG_RUNTIME_DIR when it is the user's alone; else the private folder Snapquit keeps under
    // /tmp, made here when missing and trusted only as the runtime folder is.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !PrivateFolder(QFile::encodeName(folder))) {
        folder = QDir::tempPath() + QStringLiteral("/snapquit-") + QString::number(getuid());
        const QByteArray path = QFile::encodeName(folder);
        if ((mkdir(path.constData(), 0700) != 0 && errno != EEXIST) || !PrivateFolder(path))
            return {};
    }
    return folder + QStringLiteral("/sqhelp-") + DisplayTag();
}

bool HandOver(const QString& channel, const QString& file, int topic) {
    if (!OwnSocket(channel))
        return false;
    QLocalSocket socket;
    socket.connectToServer(channel);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out << file << qint32(topic);
    socket.write(request);
    const QDeadlineTimer deadline(kAnswerMs);
    while (socket.bytesAvailable() < 1) {
        const int left = static_cast<int>(deadline.remainingTime());
        if (left <= 0 || (!socket.waitForReadyRead(left) && socket.bytesAvailable() < 1))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kShown;
}

HelpChannel::HelpChannel(Show show, QObject* parent)
    : QObject(parent), show_(std::move(show)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HelpChannel::onConnection);
}

bool HelpChannel::listen(const QString& channel) {
    if (server_->listen(channel))
        return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // In use: by a live viewer that answers, or by a socket file a dead one left behind.
    QLocalSocket probe;
    probe.connectToServer(channel);
    if (probe.waitForConnected(kAnswerMs))
        return false;
    QLocalServer::removeServer(channel);
    return server_->listen(channel);
}

void HelpChannel::onConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Never more than one request is held: a peer that sends more is dropped.
        socket->setReadBufferSize(kMaxRequest + 1);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onRequest(socket); });
    }
}

void HelpChannel::onRequest(QLocalSocket* socket) {
    const QByteArray head = socket->peek(4);
    if (head.size() < 4)
        return;
    const quint32 nameBytes = qFromBigEndian<quint32>(head.constData());
    const qint64 size = 4 + qint64(nameBytes) + 4;
    if (nameBytes == 0 || nameBytes > kMaxNameBytes || nameBytes % 2 != 0 ||
        socket->bytesAvailable() > size) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (socket->bytesAvailable() < size)
        return; // the rest is still on its way
    QDataStream in(socket->read(size));
    QString file;
    qint32 topic = 0;
    in >> file >> topic;
    show_(file, topic);
    socket->putChar(kShown);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace sq::help
