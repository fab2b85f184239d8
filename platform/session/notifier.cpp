/*
 * Keeps a single notification matching the newest text while calls to its server run
 * asynchronously. At most one Notify is outstanding: a text that comes meanwhile overwrites the
 * one queued, and a withdrawal is remembered until the reply brings the id it needs. The reply
 * handler then withdraws, sends the queued text or rests. The server's signals run the stored
 * callback or clear the id.
 */
#include "platform/session/notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace sq {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kCancelKey = QStringLiteral("cancel");
constexpr int kCallMs = 5000;
constexpr uchar kCritical = 2; // stays until the user answers: it warns of a shut down

QDBusMessage callOf(const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, method);
    m.setArguments(args);
    // A server installed but not running is not started for us.
    m.setAutoStartService(false);
    return m;
}

} // namespace

Notifier::Notifier(const QDBusConnection& session) : bus_(session) {
    if (!bus_.isConnected())
        return;
    bus_.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                 SLOT(ActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kService, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(uint, uint)));
}

void Notifier::show(const QString& summary, const QString& body, std::function<void()> cancel) {
    if (!bus_.isConnected())
        return;
    cancel_ = std::move(cancel);
    // The newest wish wins: left set, this flag would make the reply withdraw the notification
    // just asked for.
    withdrawQueued_ = false;
    if (waiting_) {
        queued_ = Text{summary, body};
        return;
    }
    send({summary, body});
}

void Notifier::send(const Text& text) {
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(kCritical)},
                            {QStringLiteral("desktop-entry"), QStringLiteral("snapquit")}};
    // id_ goes in as the id to replace, 0 asking for a new notification; -1 leaves the expiry to
    // the server.
    const QDBusMessage m = callOf(QStringLiteral("Notify"),
                                  {QStringLiteral("Snapquit"), QVariant::fromValue(id_),
                                   QStringLiteral("snapquit"), text.summary, text.body,
                                   QStringList{kCancelKey, QStringLiteral("Cancel")}, hints, -1});
    waiting_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(m, kCallMs), this);
    // Texts A, B and C shown in quick succession: A is sent, C overwrites B in the queue, and the
    // reply, say id 7, sends C as the replacement of 7.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        waiting_ = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isValid())
            id_ = reply.value();
        if (withdrawQueued_) {
            withdrawQueued_ = false;
            queued_.reset();
            withdraw();
        } else if (queued_) {
            const Text next = *queued_;
            queued_.reset();
            send(next);
        }
    });
}

void Notifier::withdraw() {
    cancel_ = nullptr;
    queued_.reset();
    if (waiting_) {
        // Without the reply there may be no id to close yet, so the handler in send calls withdraw
        // again.
        withdrawQueued_ = true;
        return;
    }
    if (id_ == 0)
        return;
    bus_.asyncCall(callOf(QStringLiteral("CloseNotification"), {QVariant::fromValue(id_)}),
                   kCallMs);
    id_ = 0;
}

void Notifier::ActionInvoked(uint id, const QString& action) {
    if (id == 0 || id != id_ || action != kCancelKey || !cancel_)
        return;
    // Cancel may end the program: nothing of ours runs after it.
    const std::function<void()> cancel = cancel_;
    // The local copy keeps the callable alive even if it calls withdraw or show, which replace
    // cancel_.
    cancel();
}

void Notifier::NotificationClosed(uint id, uint /*reason*/) {
    if (id != 0 && id == id_)
        id_ = 0;
}

} // namespace sq
