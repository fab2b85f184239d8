// A StatusNotifierItem host for tests: a private session bus for the run, a fake
// org.kde.StatusNotifierWatcher that records registrations and can stop and start again, and the
// calls a panel makes on an item.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace sq::test {

// Runs the event loop until done() holds or 20 seconds have passed.
bool PollUntil(const std::function<bool()>& done);

// A dbus-daemon of the test process's own, started on first use and kept for the run; the tray
// code is pointed at it. Empty when dbus-daemon could not start.
QString PrivateSessionBus();
// A connection of the test's own to that bus.
QDBusConnection HostBus();

class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    FakeWatcher();
    ~FakeWatcher() override;

    // Takes the watcher's name on a connection of its own; false when the bus refused.
    bool start();
    // Gives the name up and closes that connection, as a panel that quits.
    void stop();

    // The services registered so far, in order, over every start.
    QStringList registrations;
    QStringList items() const { return registrations; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service);
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString& service);

signals:
    Q_SCRIPTABLE void StatusNotifierItemRegistered(const QString& service);
    Q_SCRIPTABLE void StatusNotifierHostRegistered();

private:
    QString name_;
};

// A method call on service as a host makes it (the event loop runs while it waits).
QDBusMessage CallItem(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args = {});
// Properties.Get; an error reply's message is in *error when asked.
QVariant GetProperty(const QString& service, const QString& path, const QString& interface,
                     const QString& name, QString* error = nullptr);
bool HasName(const QString& service);

// Signals of one interface from one service, by name, in order.
class SignalLog : public QObject {
    Q_OBJECT
public:
    SignalLog(const QString& service, const QString& path, const QString& interface,
              const QStringList& names);
    QStringList names;
    QList<QVariantList> arguments;
    void clear() {
        names.clear();
        arguments.clear();
    }

public slots:
    void heard(const QDBusMessage& message);
};

} // namespace sq::test
