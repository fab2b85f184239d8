/*
 * Plays the panel's side of the tray protocol on a bus that belongs to the test process.
 * PrivateSessionBus starts the daemon on first use, and the other helpers reach it through that
 * function. FakeWatcher takes a connection of its own, so stopping it leaves the shared HostBus
 * connection open for CallItem, GetProperty, HasName and SignalLog. Tests wait with PollUntil,
 * because signals and registrations arrive through the event loop.
 */
#include "tests/support/snihost.h"

#include "platform/sni/bus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace sq::test {

bool PollUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    // The condition is tested before the deadline, so one that already holds returns true without
    // running any events.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

QString PrivateSessionBus() {
    // Never deleted: the daemon ends with this process, even one that crashes.
    static QProcess* daemon = nullptr;
    // Runs once per process. A failed start is remembered as well: later calls return the same
    // empty address and do not try again.
    static QString address = [] {
        daemon = new QProcess;
        daemon->setProgram(QStringLiteral("dbus-daemon"));
        daemon->setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1"});
        // Runs in the child before the daemon's program is loaded, and asks the kernel to kill it
        // when its parent dies.
        daemon->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        daemon->start();
        if (!daemon->waitForStarted())
            return QString();
        QByteArray line;
        QDeadlineTimer deadline(20000);
        // The address may arrive in pieces, so output is gathered until its newline, the deadline,
        // or the daemon's exit.
        while (!line.contains('\n') && !deadline.hasExpired() &&
               daemon->state() == QProcess::Running) {
            daemon->waitForReadyRead(100);
            line += daemon->readAllStandardOutput();
        }
        const QString found = QString::fromUtf8(line).trimmed();
        if (!found.isEmpty())
            sni::UseBusForTests(found);
        return found;
    }();
    return address;
}

QDBusConnection HostBus() {
    // Qt returns the existing connection for a name it already knows, so repeated calls share one.
    return QDBusConnection::connectToBus(PrivateSessionBus(), QStringLiteral("test-host"));
}

FakeWatcher::FakeWatcher() = default;

FakeWatcher::~FakeWatcher() {
    stop();
}

bool FakeWatcher::start() {
    static int counter = 0;
    // A new name for each start forces a new connection, where a reused name could bring back an
    // old one.
    name_ = QStringLiteral("test-watcher-%1").arg(++counter);
    QDBusConnection bus = QDBusConnection::connectToBus(PrivateSessionBus(), name_);
    return bus.isConnected() &&
           bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                              QDBusConnection::ExportScriptableContents |
                                  QDBusConnection::ExportAllProperties) &&
           bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void FakeWatcher::stop() {
    // An empty name means there is nothing to close, so the destructor may call this after an
    // explicit stop.
    if (name_.isEmpty())
        return;
    QDBusConnection::disconnectFromBus(name_);
    name_.clear();
}

void FakeWatcher::RegisterStatusNotifierItem(const QString& service) {
    registrations.append(service);
    emit StatusNotifierItemRegistered(service);
}

void FakeWatcher::RegisterStatusNotifierHost(const QString&) {
    emit StatusNotifierHostRegistered();
}

QDBusMessage CallItem(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    // An item in this same process can answer, because events are handled during the wait of at
    // most 10 seconds.
    return HostBus().call(m, QDBus::BlockWithGui, 10000);
}

QVariant GetProperty(const QString& service, const QString& path, const QString& interface,
                     const QString& name, QString* error) {
    const QDBusMessage reply =
        CallItem(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = reply.errorName();
        return {};
    }
    // Properties.Get wraps its value in a D-Bus variant, which is unpacked here to the plain
    // value.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

bool HasName(const QString& service) {
    return HostBus().interface()->isServiceRegistered(service).value();
}

SignalLog::SignalLog(const QString& service, const QString& path, const QString& interface,
                     const QStringList& signalNames) {
    for (const QString& name : signalNames)
        HostBus().connect(service, path, interface, name, this, SLOT(heard(QDBusMessage)));
}

void SignalLog::heard(const QDBusMessage& message) {
    // Both lists grow together: names[i] belongs to arguments[i].
    names.append(message.member());
    arguments.append(message.arguments());
}

} // namespace sq::test
