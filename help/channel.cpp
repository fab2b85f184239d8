#include "help/channel.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>

namespace sq::help {

namespace {

constexpr int kAnswerMs = 5000;
constexpr char kShown = 'k';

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

} // namespace

QString ChannelName() {
    // XDG_RUNTIME_DIR, or the private folder Qt makes in its place: either is the user's alone.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder + QStringLiteral("/sqhelp-") + DisplayTag();
}

bool HandOver(const QString& channel, const QString& file, int topic) {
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QString file;
            qint32 topic = 0;
            in >> file >> topic;
            if (!in.commitTransaction())
                return; // the rest is still on its way
            show_(file, topic);
            socket->putChar(kShown);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

} // namespace sq::help
