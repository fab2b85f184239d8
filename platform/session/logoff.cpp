/*
 * Ends the user's desktop session through blocking D-Bus calls. LogOff takes candidate calls from
 * the desktop table, asks the bus which service is present and sends the log-off to the first one
 * found; with none there it looks up the logind session and terminates that. One Caller travels
 * through all calls of an attempt and remembers a timeout, after which call() sends nothing more.
 * OwnSessionId uses the same lookup without ending anything.
 */
#include "platform/session/logoff.h"

#include "platform/session/logind.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <unistd.h>

namespace sq {

namespace {

// Logout(1): 1 is "no confirmation" for the GNOME family of session managers.
SessionManagerCall gnomeFamily(const QString& name) {
    // The name fills all three places: mate gives org.mate.SessionManager at
    // /org/mate/SessionManager. The explicit uint makes the argument travel as an unsigned D-Bus
    // integer, since the type is part of the call's signature.
    return {QStringLiteral("org.%1.SessionManager").arg(name),
            QStringLiteral("/org/%1/SessionManager").arg(name),
            QStringLiteral("org.%1.SessionManager").arg(name),
            QStringLiteral("Logout"),
            {QVariant::fromValue(uint(1))}};
}

// Anything but a proper reply counts as failure, an invalid message as well as an error.
bool failed(const QDBusMessage& reply) {
    return reply.type() != QDBusMessage::ReplyMessage;
}

// Every call of one log-off attempt, with its deadline. Once a call has run out the service
// hangs: nothing more is asked, and the attempt is a refusal.
struct Caller {
    // Applies to each call separately, not to the attempt as a whole.
    int timeoutMs;
    bool ranOut = false;
};

QDBusMessage call(const QDBusConnection& bus, const SessionManagerCall& c, Caller& caller) {
    QDBusMessage m = QDBusMessage::createMethodCall(c.service, c.path, c.interface, c.method);
    m.setArguments(c.args);
    // Answers with a local error and leaves the bus alone, so fallback chains such as the one in
    // sessionPath need no check of their own: their next step fails at once.
    if (caller.ranOut)
        return m.createErrorReply(QDBusError::NoReply, QString());
    const QDBusMessage reply = bus.call(m, QDBus::Block, caller.timeoutMs);
    // Only these two errors mean that time ran out. Others, such as an unknown method or a denied
    // request, are real answers, and later calls may still be made.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
         reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout")))
        caller.ranOut = true;
    return reply;
}

// Asks the bus daemon rather than the service, so a session manager that is not running is not
// started by the question. False also covers a failed call; the caller tells a timeout apart by
// ranOut.
bool onBus(const QDBusConnection& bus, const QString& service, Caller& caller) {
    const QDBusMessage reply = call(bus,
                                    {QStringLiteral("org.freedesktop.DBus"),
                                     QStringLiteral("/org/freedesktop/DBus"),
                                     QStringLiteral("org.freedesktop.DBus"),
                                     QStringLiteral("NameHasOwner"),
                                     {service}},
                                    caller);
    return !failed(reply) && !reply.arguments().isEmpty() && reply.arguments().first().toBool();
}

QString sessionPath(const QDBusConnection& system, Caller& caller) {
    QDBusMessage reply = call(system,
                              {logind::kService,
                               logind::kPath,
                               logind::kManager,
                               QStringLiteral("GetSession"),
                               {QStringLiteral("auto")}},
                              caller);
    // The second lookup goes by process id, for when logind cannot settle "auto". After a timeout
    // it returns the local error without waiting again.
    if (failed(reply))
        reply = call(system,
                     {logind::kService,
                      logind::kPath,
                      logind::kManager,
                      QStringLiteral("GetSessionByPID"),
                      {QVariant::fromValue(uint(::getpid()))}},
                     caller);
    if (failed(reply) || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().first().value<QDBusObjectPath>().path();
}

QString sessionIdAt(const QDBusConnection& system, const QString& path, Caller& caller) {
    const QDBusMessage reply =
        call(system,
             {logind::kService,
              path,
              QStringLiteral("org.freedesktop.DBus.Properties"),
              QStringLiteral("Get"),
              {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Id")}},
             caller);
    if (!failed(reply) && !reply.arguments().isEmpty()) {
        // Properties.Get wraps its result in a variant, so the string has to be unwrapped from it.
        const QString id = reply.arguments().first().value<QDBusVariant>().variant().toString();
        if (!id.isEmpty())
            return id;
    }
    // When the property cannot be read or is empty, the id is decoded from the path itself, which
    // needs no further call.
    return SessionIdFromPath(path);
}

// The given sessionId is used only when logind names no session. Without a system bus the result
// is empty even if sessionId is set, as no request could be sent with it.
QString ownSessionId(const QDBusConnection& system, const QString& sessionId, Caller& caller) {
    if (!system.isConnected())
        return QString();
    const QString path = sessionPath(system, caller);
    return path.isEmpty() ? sessionId : sessionIdAt(system, path, caller);
}

bool terminateOwnSession(const QDBusConnection& system, const QString& sessionId, Caller& caller) {
    const QString id = ownSessionId(system, sessionId, caller);
    if (id.isEmpty())
        return false;
    return !failed(call(system,
                        {logind::kService,
                         logind::kPath,
                         logind::kManager,
                         QStringLiteral("TerminateSession"),
                         {id}},
                        caller));
}

} // namespace

// Built on first use and kept for the whole run, so the reference stays valid. The order matters
// twice: among a desktop's calls the earlier is preferred, and SessionManagerCandidates keeps this
// order when it returns them all.
const QList<DesktopSession>& DesktopSessions() {
    static const QList<DesktopSession> table{
        {{QStringLiteral("GNOME"), QStringLiteral("GNOME-Classic"),
          QStringLiteral("GNOME-Flashback"), QStringLiteral("Unity"), QStringLiteral("Budgie"),
          QStringLiteral("Pantheon")},
         {gnomeFamily(QStringLiteral("gnome"))}},
        {{QStringLiteral("KDE")},
         {{QStringLiteral("org.kde.Shutdown"),
           QStringLiteral("/Shutdown"),
           QStringLiteral("org.kde.Shutdown"),
           QStringLiteral("logout"),
           {}},
          // Plasma 5 before org.kde.Shutdown: confirm 0 (no), type 0 (log off), mode 0.
          {QStringLiteral("org.kde.ksmserver"),
           QStringLiteral("/KSMServer"),
           QStringLiteral("org.kde.KSMServerInterface"),
           QStringLiteral("logout"),
           {0, 0, 0}}}},
        {{QStringLiteral("XFCE")},
         {{QStringLiteral("org.xfce.SessionManager"),
           QStringLiteral("/org/xfce/SessionManager"),
           QStringLiteral("org.xfce.Session.Manager"),
           QStringLiteral("Logout"),
           {false, true}}}}, // no dialog, let the applications save
        {{QStringLiteral("LXQt")},
         {{QStringLiteral("org.lxqt.session"),
           QStringLiteral("/LXQtSession"),
           QStringLiteral("org.lxqt.session"),
           QStringLiteral("logout"),
           {}}}},
        // MATE and Cinnamon also answer on the GNOME name in older releases.
        {{QStringLiteral("MATE")},
         {gnomeFamily(QStringLiteral("mate")), gnomeFamily(QStringLiteral("gnome"))}},
        {{QStringLiteral("X-Cinnamon"), QStringLiteral("Cinnamon")},
         {gnomeFamily(QStringLiteral("cinnamon")), gnomeFamily(QStringLiteral("gnome"))}},
    };
    return table;
}

QList<SessionManagerCall> SessionManagerCandidates(const QString& currentDesktop) {
    // The order of the names in the variable decides, not the order of the table. For ubuntu:GNOME
    // the first name matches nothing and the second selects the GNOME entry.
    for (const QString& name : currentDesktop.split(u':', Qt::SkipEmptyParts))
        for (const DesktopSession& desktop : DesktopSessions())
            if (desktop.desktops.contains(name.trimmed(), Qt::CaseInsensitive))
                return desktop.calls;
    QList<SessionManagerCall> all;
    // The GNOME service stands in three entries, its own, MATE's and Cinnamon's. Keeping the first
    // of each service leaves seven calls, so none is asked about twice.
    QStringList seen;
    for (const DesktopSession& desktop : DesktopSessions())
        for (const SessionManagerCall& c : desktop.calls)
            if (!seen.contains(c.service)) {
                seen << c.service;
                all << c;
            }
    return all;
}

bool LogOff(const QDBusConnection& session, const QDBusConnection& system,
            const QString& currentDesktop, const QString& sessionId, int timeoutMs) {
    Caller caller{timeoutMs};
    if (session.isConnected()) {
        for (const SessionManagerCall& c : SessionManagerCandidates(currentDesktop)) {
            // The first service present settles the result, whether it agrees or refuses; logind
            // is not tried after it.
            if (onBus(session, c.service, caller))
                return !failed(call(session, c, caller));
            // A false from onBus can mean absent or hung. Only an absent service may lead on to
            // the next candidate or to logind.
            if (caller.ranOut)
                return false;
        }
    }
    // Reached when the session bus is not connected or none of the candidates is on it.
    return terminateOwnSession(system, sessionId, caller);
}

QString OwnSessionId(const QDBusConnection& system, const QString& sessionId, int timeoutMs) {
    Caller caller{timeoutMs};
    return ownSessionId(system, sessionId, caller);
}

// Undoes the escaping in the last part of the path, where _ and two hex digits stand for one byte:
// _358 becomes 58, since 0x35 is the digit 5 and the 8 is copied as it is. An id like c1 passes
// through unchanged.
QString SessionIdFromPath(const QString& path) {
    const QString last = path.section(u'/', -1);
    QByteArray out;
    const QByteArray in = last.toLatin1();
    for (qsizetype i = 0; i < in.size(); ++i) {
        bool ok = false;
        // Two characters must follow the underscore. If they are missing or not hex, as in _zz,
        // the underscore is kept as an ordinary character.
        if (in[i] == '_' && i + 2 < in.size()) {
            const int value = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(value);
                // Together with the loop's own step this moves past all three characters of the
                // escape.
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return QString::fromLatin1(out);
}

} // namespace sq
