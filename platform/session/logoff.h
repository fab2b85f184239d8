// Logging off: the desktop's own session manager over the session bus, chosen from
// $XDG_CURRENT_DESKTOP and what is on the bus; else logind ends our session.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace sq {

// One way to ask a session manager to log off, without a confirmation of its own.
struct SessionManagerCall {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList args;
};

struct DesktopSession {
    QStringList desktops;            // names in $XDG_CURRENT_DESKTOP, compared without case
    QList<SessionManagerCall> calls; // tried in order: the first one on the bus is used
};

// The desktops we know, in the order an unnamed desktop is probed.
const QList<DesktopSession>& DesktopSessions();

// The calls to try for the value of $XDG_CURRENT_DESKTOP (a ':'-list): those of the first
// desktop it names that we know; when it names none, every one we know.
QList<SessionManagerCall> SessionManagerCandidates(const QString& currentDesktop);

// Logs off over these buses: the first candidate whose service is on the session bus is
// asked; when none is there, logind terminates our session (GetSession("auto"), else
// GetSessionByPID, else sessionId). False when the request was refused or could not be made;
// a refusal never leads to another request. Every call waits at most timeoutMs; one that runs
// out is a refusal and ends the attempt. None of these calls waits on the user: the session
// managers are asked for no confirmation, and logind ends our own session without polkit.
constexpr int kLogOffCallMs = 5000;
bool LogOff(const QDBusConnection& session, const QDBusConnection& system,
            const QString& currentDesktop, const QString& sessionId, int timeoutMs = kLogOffCallMs);

// Our own logind session, as logging off finds it: GetSession("auto"), else GetSessionByPID,
// else sessionId; "" when none.
QString OwnSessionId(const QDBusConnection& system, const QString& sessionId,
                     int timeoutMs = kLogOffCallMs);

// The session id in a logind object path (/org/freedesktop/login1/session/_31 is "1").
QString SessionIdFromPath(const QString& path);

} // namespace sq
