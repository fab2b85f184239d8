/*
 * Hands out the tray's bus connections, on the session bus or on the private one whose address
 * tests have set.
 */
#include "platform/sni/bus.h"

namespace sq::sni {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");

namespace {
QString& TestAddress() {
    static QString address;
    return address;
}
} // namespace

QDBusConnection SessionBus() {
    if (TestAddress().isEmpty())
        return QDBusConnection::sessionBus();
    // Qt returns the existing connection for a name already in use, so repeated calls share one.
    return QDBusConnection::connectToBus(TestAddress(), QStringLiteral("snapquit-sni-shared"));
}

QDBusConnection ConnectItemBus(const QString& name) {
    // Only where the shared connection works: a bus found silent stays unused.
    if (!SessionBus().isConnected())
        return QDBusConnection(name);
    if (TestAddress().isEmpty())
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    return QDBusConnection::connectToBus(TestAddress(), name);
}

void UseBusForTests(const QString& address) {
    // Qt keeps a named connection until told otherwise; without this, a second test address would
    // still get the first bus.
    if (!TestAddress().isEmpty())
        QDBusConnection::disconnectFromBus(QStringLiteral("snapquit-sni-shared"));
    TestAddress() = address;
}

} // namespace sq::sni
