// The session bus as the tray sees it. An unconnected bus (none, or one found silent at start)
// makes StatusNotifierItems unavailable, never a wait.
#pragma once

#include <QDBusConnection>
#include <QString>

namespace sq::sni {

extern const QString kWatcherService;
extern const QString kWatcherPath;
extern const QString kWatcherInterface;

// The shared connection, to follow the watcher on.
QDBusConnection SessionBus();
// A connection of its own for one item, so that closing it takes the item's name off the bus.
QDBusConnection ConnectItemBus(const QString& name);

// Tests use a private bus of their own; empty: the session bus again.
void UseBusForTests(const QString& address);

} // namespace sq::sni
