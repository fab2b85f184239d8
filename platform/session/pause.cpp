/*
 * Carries out suspend, hibernate and lock over D-Bus and turns failures into sentences for the
 * user. PauseUnavailableOn is a blocking question put to logind beforehand, while PauseOn sends
 * the request asynchronously. There request owns the wait, saying turns the reply into the text
 * for done, and refusalOf words the errors. A lock has a second route through the screen saver,
 * taken when no session id is found or logind turns out to be absent.
 */
#include "platform/session/pause.h"

#include "platform/session/logind.h"
#include "platform/session/logoff.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace sq {

namespace {

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// Suspend may wait on polkit's password dialog, and so on the user.
constexpr int kRequestMs = 5 * 60 * 1000;
constexpr int kLookupMs = 5000;
constexpr int kForeignTextLimit = 300;

struct Asked {
    const char* can;    // logind's question
    const char* method; // and its request
    const char* noun;   // for the plain words
    const char* verb;
};

// Whatever is not Hibernate is answered as suspend, so callers must deal with Lock before they
// come here.
Asked asked(Pause what) {
    if (what == Pause::Hibernate)
        return {"CanHibernate", "Hibernate", "hibernation", "hibernate"};
    return {"CanSuspend", "Suspend", "suspend", "suspend"};
}

// A foreign text as one plain line of reasonable length.
QString plain(const QString& text) {
    QString out;
    for (const QChar c : text)
        out += c.isPrint() ? c : QChar(u' ');
    // The spaces put in for control characters are merged and trimmed here: "Access\n\tdenied "
    // ends as "Access denied". The limit applies afterwards, so a remaining 400 characters become
    // 300 and three dots.
    out = out.simplified();
    if (out.size() > kForeignTextLimit)
        out = out.left(kForeignTextLimit) + QStringLiteral("...");
    return out;
}

// Both errors mean that nobody owns the service's name. PauseOn relies on this to tell a missing
// logind, where the screen saver may lock instead, from one that refused.
bool absent(const QDBusMessage& reply) {
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// Expects an error reply. Silence and absence are recognised by error name first; the rest counts
// as a refusal, told in the service's own message, or by the bare error name where that message is
// empty.
QString refusalOf(const QDBusMessage& reply, const QString& who) {
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return who + QStringLiteral(" did not answer in time");
    if (absent(reply))
        return who + QStringLiteral(" is not running");
    const QString message = plain(reply.errorMessage());
    return who + QStringLiteral(" refused: ") + (message.isEmpty() ? plain(name) : message);
}

// The reply comes to answered from the event loop.
void request(const QDBusConnection& bus, QDBusMessage message,
             std::function<void(const QDBusMessage&)> answered) {
    // This flag in the message tells the service that it may hold the call while the user
    // authenticates.
    message.setInteractiveAuthorizationAllowed(true);
    // The watcher has no parent and deletes itself once finished, so callers have nothing to keep.
    // A timeout finishes it too, with an error reply, so answered still hears of it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, kRequestMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         answered(w->reply());
                     });
}

// Makes a reply handler out of done: an empty string for a normal reply, else the refusal with who
// as its subject.
auto saying(const QString& who, std::function<void(const QString&)> done) {
    return [who, done = std::move(done)](const QDBusMessage& reply) {
        done(reply.type() == QDBusMessage::ReplyMessage ? QString() : refusalOf(reply, who));
    };
}

void lockThroughScreenSaver(const QDBusConnection& session,
                            std::function<void(const QString&)> done) {
    if (!session.isConnected()) {
        done(QStringLiteral("Neither logind nor the desktop's screen saver could be reached"));
        return;
    }
    request(session,
            QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver,
                                           QStringLiteral("Lock")),
            saying(QStringLiteral("The desktop's screen saver"), std::move(done)));
}

const QString kLogindName = QStringLiteral("The system's login manager (logind)");

} // namespace

QString PauseUnavailableOn(const QDBusConnection& system, Pause what, int timeoutMs) {
    if (what == Pause::Lock || !system.isConnected())
        return QString();
    const Asked a = asked(what);
    const QDBusMessage reply =
        system.call(QDBusMessage::createMethodCall(logind::kService, logind::kPath,
                                                   logind::kManager, QString::fromLatin1(a.can)),
                    QDBus::Block, timeoutMs);
    // An error, a timeout or an empty reply proves nothing about the computer, so it counts as no
    // objection.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    const QString answer = reply.arguments().first().toString();
    // For Hibernate this reads "This computer cannot hibernate: the system says hibernation is not
    // available here", which is why Asked holds both a verb and a noun.
    if (answer == QLatin1String("na"))
        return QStringLiteral("This computer cannot %1: the system says %2 is not available here")
            .arg(QString::fromLatin1(a.verb), QString::fromLatin1(a.noun));
    if (answer == QLatin1String("no"))
        return QStringLiteral("You are not allowed to %1 this computer: the system's policy "
                              "says no")
            .arg(QString::fromLatin1(a.verb));
    return QString();
}

void PauseOn(const QDBusConnection& system, const QDBusConnection& session, Pause what,
             const QString& sessionId, std::function<void(const QString& refusal)> done) {
    if (what != Pause::Lock) {
        if (!system.isConnected()) {
            done(QStringLiteral("The system bus could not be reached"));
            return;
        }
        QDBusMessage m =
            QDBusMessage::createMethodCall(logind::kService, logind::kPath, logind::kManager,
                                           QString::fromLatin1(asked(what).method));
        m.setArguments({true}); // interactive: polkit may ask rather than refuse
        request(system, m, saying(kLogindName, std::move(done)));
        return;
    }
    // Without the system bus there is no session to look up, and the empty id leads straight to
    // the screen saver.
    const QString id =
        system.isConnected() ? OwnSessionId(system, sessionId, kLookupMs) : QString();
    if (id.isEmpty()) {
        lockThroughScreenSaver(session, std::move(done));
        return;
    }
    // The handler below runs after this function has returned, so it holds its own session
    // connection and done. A refusal by a running logind is reported as it is, with no second
    // attempt elsewhere.
    QDBusMessage m = QDBusMessage::createMethodCall(
        logind::kService, logind::kPath, logind::kManager, QStringLiteral("LockSession"));
    m.setArguments({id});
    // Where logind is not there at all (a container, a session without it), the desktop locks.
    request(system, m, [session, done = std::move(done)](const QDBusMessage& reply) mutable {
        if (absent(reply))
            lockThroughScreenSaver(session, std::move(done));
        else
            saying(kLogindName, std::move(done))(reply);
    });
}

} // namespace sq
