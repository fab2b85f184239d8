// One help viewer per user and display: the first one listens on a local socket, and a later
// sqhelp hands its file and topic over to it and ends instead of opening a second window.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace sq::help {

// The socket of this user's viewer on this display, in the user's runtime folder when that is
// private (the user's, mode 0700), else in Snapquit's private folder under /tmp; empty when
// neither can be had.
QString ChannelName();

// Asks the viewer listening on channel to show file at topic; true once it has said so. False
// when none listens or it does not answer in time: the caller then shows the file itself.
bool HandOver(const QString& channel, const QString& file, int topic);

// The open viewer's end: each request is passed to show and answered.
class HelpChannel : public QObject {
    Q_OBJECT
public:
    using Show = std::function<void(const QString& file, int topic)>;
    HelpChannel(Show show, QObject* parent = nullptr);

    // Takes the channel; a socket left behind by a viewer that is gone is replaced. False when
    // another viewer holds it.
    bool listen(const QString& channel);

private:
    void onConnection();
    void onRequest(QLocalSocket* socket);

    Show show_;
    QLocalServer* server_;
};

} // namespace sq::help
