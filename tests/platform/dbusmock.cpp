/*
 * Runs a private D-Bus daemon and python-dbusmock services on it, so that tests can talk to faked
 * services without touching the real buses. PrivateBus starts the daemon and learns its address;
 * MockService hands that address to a Python process and waits until the service's name is on the
 * bus. After that, methods are added and recorded calls read through the mock's own control
 * interface, over the bus's shared connection. A mock uses its bus even while it is destroyed, so
 * the bus must outlive it.
 */
#include "tests/platform/dbusmock.h"

#include "tests/platform/helpers.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <atomic>

namespace sq::test {

namespace {

const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Qt keeps connections by name and returns the existing one when a name is used again, so each bus
// needs its own. The first is "platform-test-bus-1".
QString uniqueName(const char* what) {
    static std::atomic<int> counter{0};
    return QStringLiteral("platform-test-%1-%2").arg(what).arg(++counter);
}

} // namespace

PrivateBus::PrivateBus() {
    const QString config = dir_.filePath("bus.conf");
    // The daemon picks the socket's file name inside the temporary folder itself, which is why its
    // address has to be read from its output. The policy lets any client own any name and send to
    // any other.
    WriteFile(config,
              ("<busconfig><type>session</type><keep_umask/>"
               "<listen>unix:dir=" +
               dir_.path() +
               "</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                  .toUtf8());
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking the daemon stays this object's direct child, so the destructor's kill
    // reaches it. The address goes to descriptor 1, its standard output.
    daemon_.setArguments({"--config-file=" + config, "--nofork", "--print-address=1"});
    daemon_.start();
    // On this return name_ stays empty, which tells the destructor that there is no connection to
    // drop.
    if (!daemon_.waitForStarted())
        return;
    QByteArray line;
    QDeadlineTimer deadline(20000);
    // The address may arrive in pieces, so reading goes on until the line is complete, the daemon
    // ends or 20 seconds pass.
    while (!line.contains('\n') && !deadline.hasExpired() && daemon_.state() == QProcess::Running) {
        daemon_.waitForReadyRead(100);
        line += daemon_.readAllStandardOutput();
    }
    address_ = QString::fromUtf8(line).trimmed();
    name_ = uniqueName("bus");
}

PrivateBus::~PrivateBus() {
    if (!name_.isEmpty())
        QDBusConnection::disconnectFromBus(name_);
    daemon_.kill();
    daemon_.waitForFinished();
}

QDBusConnection PrivateBus::connection() const {
    // The first call opens the connection; later ones get the same one back by its name.
    return QDBusConnection::connectToBus(address_, name_);
}

MockService::MockService(const PrivateBus& bus, const QString& service, const QString& path,
                         const QString& interface, const QString& templateName)
    : bus_(bus), service_(service), path_(path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables lead to the one private daemon: a template mock is started with --system, a
    // plain one uses the session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    // A template brings its own name, path and interface, so service must be the name it claims,
    // or the wait below never sees it.
    if (templateName.isEmpty())
        process_.setArguments({"-m", "dbusmock", service, path, interface});
    else
        process_.setArguments({"-m", "dbusmock", "--system", "--template", templateName});
    process_.start();
    if (!process_.waitForStarted())
        return;
    const QDBusConnection watch = bus.connection();
    // The wait also ends when the process dies, and the state check after it turns that case into
    // not started.
    started_ = WaitUntil([&] {
                   return process_.state() != QProcess::Running ||
                          watch.interface()->isServiceRegistered(service_);
               }) &&
               process_.state() == QProcess::Running;
}

MockService::~MockService() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
    // The bus lets the name go a moment after the process: the next mock must not meet it.
    const QDBusConnection watch = bus_.connection();
    WaitUntil([&] { return !watch.interface()->isServiceRegistered(service_); });
}

bool MockService::mockCall(const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(service_, path_, kMockInterface, method);
    m.setArguments(args);
    // An error reply, or no reply at all, gives false.
    return bus_.connection().call(m).type() == QDBusMessage::ReplyMessage;
}

// The code is Python that the mock runs on each call of the method; the signatures are D-Bus type
// strings.
bool MockService::addMethod(const QString& interface, const QString& method, const QString& inSig,
                            const QString& outSig, const QString& code) {
    return mockCall(QStringLiteral("AddMethod"), {interface, method, inSig, outSig, code});
}

// The exception reaches the caller as a D-Bus error reply with that name, as if the service had
// denied access.
bool MockService::addRefusingMethod(const QString& interface, const QString& method,
                                    const QString& inSig) {
    return addMethod(interface, method, inSig, QString(),
                     QStringLiteral("raise dbus.exceptions.DBusException('refused', "
                                    "name='org.freedesktop.DBus.Error.AccessDenied')"));
}

// Arguments of each recorded call of the method, one list per call: calls with (1) and then ("x")
// give {{1}, {"x"}}. A failed query also gives an empty result, just like no calls.
std::vector<QVariantList> MockService::calls(const QString& method) const {
    QDBusMessage m = QDBusMessage::createMethodCall(service_, path_, kMockInterface,
                                                    QStringLiteral("GetMethodCalls"));
    m.setArguments({method});
    const QDBusMessage reply = bus_.connection().call(m);
    std::vector<QVariantList> out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    // The reply is an array of structures, each a timestamp and an array of variants. Every begin
    // needs its end in this order, or the reading position is wrong for the next call.
    list.beginArray();
    while (!list.atEnd()) {
        list.beginStructure();
        qulonglong when = 0;
        // Not used, but it has to be read to get to the arguments behind it.
        list >> when;
        QVariantList args;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant v;
            list >> v;
            args << v.variant();
        }
        list.endArray();
        list.endStructure();
        out.push_back(args);
    }
    list.endArray();
    return out;
}

} // namespace sq::test
