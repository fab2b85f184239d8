// Follows org.kde.StatusNotifierWatcher on the session bus: whether one runs, and when one
// starts, stops or is replaced (a panel restarting). Never waits on the bus.
#pragma once

#include "platform/sni/hostkind.h"

#include <QObject>

#include <functional>

class QDBusServiceWatcher;

namespace sq::sni {

class WatcherFollower : public QObject {
    Q_OBJECT
public:
    enum class State { Unknown, Absent, Present };

    // onChange(present) after each change, from the event loop; a watcher replaced by another
    // is told as gone, then there, so items register with the new one. A host registering with
    // the watcher is told as the watcher there again: a host that reads the list of items before
    // it listens for new ones misses an item registered in between, and the watcher tells hosts
    // of the same item only once, so the items come back as new ones.
    explicit WatcherFollower(std::function<void(bool present)> onChange);
    ~WatcherFollower() override;

    // Unknown until the bus answered the first question.
    State state() const { return state_; }
    // Who serves the watcher, once it is present (asked before it is told as present).
    HostKind host() const { return host_; }

private slots:
    void hostRegistered();

private:
    void become(State state);
    // Asks which process owns the watcher, then tells it present.
    void identify();

    std::function<void(bool)> onChange_;
    QDBusServiceWatcher* watcher_ = nullptr;
    State state_ = State::Unknown;
    HostKind host_ = HostKind::Other;
    int asked_ = 0; // a newer question makes older answers void
};

} // namespace sq::sni
