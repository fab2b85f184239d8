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
        state_ = State::Absent;
        return;
    }
    watcher_ = new QDBusServiceWatcher(kWatcherService, bus,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                if (!oldOwner.isEmpty())
                    become(State::Absent);
                if (!newOwner.isEmpty())
                    become(State::Present);
            });
    // From any sender: the watcher's owner may change before Qt has followed it.
    bus.connect(QString(), kWatcherPath, kWatcherInterface,
                QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    // Asked once, without waiting: a change seen before the answer is newer than the answer.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask.setArguments({kWatcherService});
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<bool> reply = *w;
        if (state_ == State::Unknown)
            become(!reply.isError() && reply.value() ? State::Present : State::Absent);
    });
}

WatcherFollower::~WatcherFollower() = default;

void WatcherFollower::hostRegistered() {
    if (state_ == State::Present && onChange_)
        onChange_(true);
}

void WatcherFollower::become(State state) {
    const State before = state_;
    state_ = state;
    // Unknown to absent is news too: only then is it known that there is no watcher.
    if (state != before && onChange_)
        onChange_(state == State::Present);
}

} // namespace sq::sni
