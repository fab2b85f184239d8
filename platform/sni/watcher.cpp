/*
 * Tracks who owns the watcher's bus name and reports it through onChange_. The constructor
 * subscribes to owner changes first and then asks whether the name is owned now; either way an
 * owner leads to identify(), which looks up its process before become() tells it as present.
 * Answers arrive through the event loop, and asked_ marks which question is the latest.
 */
#include "platform/sni/watcher.h"

#include "platform/sni/bus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace sq::sni {

WatcherFollower::WatcherFollower(std::function<void(bool)> onChange)
    : onChange_(std::move(onChange)) {
    QDBusConnection bus = SessionBus();
    if (!bus.isConnected()) {
        // Set without calling onChange_, so a caller learns of a missing bus only from state().
        state_ = State::Absent;
        return;
    }
    watcher_ = new QDBusServiceWatcher(kWatcherService, bus,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                // Voids every answer still on its way. On a replacement both owners are set, so
                // absent is told at once and present after identify() has its answer. The callback
                // must not delete this object, since identify() runs on it next.
                ++asked_;
                if (!oldOwner.isEmpty())
                    become(State::Absent);
                if (!newOwner.isEmpty())
                    identify();
            });
    // From any sender: the watcher's owner may change before Qt has followed it.
    bus.connect(QString(), kWatcherPath, kWatcherInterface,
                QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    // Asked once, without waiting: a change seen before the answer is newer than the answer.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask.setArguments({kWatcherService});
    const int asked = asked_;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, asked](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<bool> reply = *w;
                // An owner change in the meantime has raised asked_, and its news outranks this
                // answer.
                if (asked != asked_ || state_ != State::Unknown)
                    return;
                if (!reply.isError() && reply.value())
                    identify();
                else
                    become(State::Absent);
            });
}

void WatcherFollower::identify() {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    ask.setArguments({kWatcherService});
    // Takes a new number: if asked_ was 1, this question is 2, and an owner change before the
    // answer makes it 3, so the answer is dropped.
    const int asked = ++asked_;
    auto* pending = new QDBusPendingCallWatcher(SessionBus().asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, asked](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (asked != asked_)
                    return;
                // A watcher that cannot be told apart is served as any other.
                const QDBusPendingReply<uint> reply = *w;
                // Set before become(), so the callback can already read the right host().
                host_ = reply.isError() ? HostKind::Other
                                        : HostKindOfProcess(ProcessName(reply.value()));
                become(State::Present);
            });
}

// Pending calls are children of this object and go with it, so no answer reaches a destroyed
// follower.
WatcherFollower::~WatcherFollower() = default;

void WatcherFollower::hostRegistered() {
    // Calls onChange_ directly because become() would stay silent when the state is unchanged.
    // Before Present nothing is lost: identify() tells it later.
    if (state_ == State::Present && onChange_)
        onChange_(true);
}

void WatcherFollower::become(State state) {
    const State before = state_;
    // Stored before the callback, so state() called from inside it gives the new value.
    state_ = state;
    // Unknown to absent is news too: only then is it known that there is no watcher.
    if (state != before && onChange_)
        onChange_(state == State::Present);
}

} // namespace sq::sni
