/*
 * Carries out one action and returns nothing on success or a Failure that says what went wrong. A
 * bus call passes through up to three waits: for the connection, for the reply and, after a logind
 * error, for the list of locks that may explain it. Each wait has its own deadline, and running
 * out of time in the first two is recorded in waitedMs. A program start and a ready-made refusal
 * do not touch the bus.
 */
#include "companion/perform.h"

#include "platform/session/logind.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace sq {

namespace {

const QString kNoReply = QStringLiteral("org.freedesktop.DBus.Error.NoReply");
const QString kTimeout = QStringLiteral("org.freedesktop.DBus.Error.Timeout");
const QString kServiceUnknown = QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown");
const QString kNameHasNoOwner = QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");

struct BusConnection {
    bool answered = false; // false: the bus accepted us and then stayed silent
    // An empty name gives an unconnected object, which stands in until a real connection is there.
    QDBusConnection bus{QString()};
};

// The bus library waits for the bus's hello reply without a deadline of ours, so the connection
// is made on a thread of its own and given up on after kShortCallMs. A thread left waiting
// goes with the process, which ends without running static destructors.
BusConnection connectSystemBus() {
    // The promise is shared with the thread, which may outlive this function: after a timeout a
    // late set_value still finds it alive. A future from std::async would not do, as its
    // destructor would wait for the thread.
    auto result = std::make_shared<std::promise<QDBusConnection>>();
    std::future<QDBusConnection> answer = result->get_future();
    std::thread([result] { result->set_value(QDBusConnection::systemBus()); }).detach();
    if (answer.wait_for(std::chrono::milliseconds(kShortCallMs)) != std::future_status::ready)
        return {};
    return {true, answer.get()};
}

Inhibitor readInhibitor(const QDBusArgument& arg) {
    Inhibitor i;
    arg.beginStructure();
    // The order must follow the signature (ssssuu): four strings, then two unsigned numbers.
    arg >> i.what >> i.who >> i.why >> i.mode >> i.uid >> i.pid;
    arg.endStructure();
    return i;
}

bool blocksShutdown(const Inhibitor& i) {
    // Delay locks are left out because they merely postpone a shutdown. Splitting compares whole
    // words, so "shutdown:sleep" matches through its first part.
    return (i.mode == u"block" || i.mode == u"block-weak") &&
           i.what.split(u':').contains(QStringLiteral("shutdown"));
}

// Who holds shutdown back. Best effort: any failure here leaves the list empty, and the
// refusal is reported as the service gave it.
std::vector<Inhibitor> shutdownBlockers(QDBusConnection& bus, const DBusCall& call) {
    QDBusMessage message = QDBusMessage::createMethodCall(call.service, call.path, call.interface,
                                                          QStringLiteral("ListInhibitors"));
    const QDBusMessage reply = bus.call(message, QDBus::Block, kShortCallMs);
    std::vector<Inhibitor> found;
    // The signature is checked before anything is unpacked, since reading the fields relies on
    // exactly this layout.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.signature() != u"a(ssssuu)")
        return found;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        // Reading moves the list on by one entry, which is what brings atEnd() about.
        const Inhibitor i = readInhibitor(list);
        if (blocksShutdown(i))
            found.push_back(i);
    }
    list.endArray();
    return found;
}

std::optional<Failure> performCall(const DBusCall& call) {
    BusConnection connection = connectSystemBus();
    if (!connection.answered) {
        Failure f;
        f.noBus = true;
        f.waitedMs = kShortCallMs;
        return f;
    }
    QDBusConnection& bus = connection.bus;
    // Here the connection attempt did finish but failed, so there is an error to pass on and
    // waitedMs stays 0.
    if (!bus.isConnected()) {
        const QDBusError error = bus.lastError();
        Failure f;
        f.noBus = true;
        f.errorName = error.name();
        f.errorMessage = error.message();
        return f;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
    message.setArguments(call.arguments);
    // This flag goes in the message itself and permits a password prompt for the systemd calls
    // too, which carry no such argument.
    message.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus.call(message, QDBus::Block, kAuthorizingCallMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return std::nullopt;
    Failure f;
    f.service = call.service;
    if (reply.type() != QDBusMessage::ErrorMessage) {
        f.errorName = kNoReply;
        f.waitedMs = kAuthorizingCallMs;
        return f;
    }
    f.errorName = reply.errorName();
    f.errorMessage = reply.errorMessage();
    // The bus library reports an expired deadline as an error of its own. Returning here avoids
    // asking a silent service for its locks and waiting up to another 10 seconds.
    if (f.errorName == kNoReply || f.errorName == kTimeout) {
        f.waitedMs = kAuthorizingCallMs;
        return f;
    }
    // The two excluded names mean that no logind is there to ask; systemd's errors are passed on
    // without a lock list.
    if (call.service == logind::kService && f.errorName != kServiceUnknown &&
        f.errorName != kNameHasNoOwner)
        f.blockers = shutdownBlockers(bus, call);
    return f;
}

std::optional<Failure> performStart(const ProgramStart& start) {
    QProcess process;
    process.setProgram(start.program);
    process.setArguments({});
    // Success means that the program started; how it later ends is not seen here.
    if (process.startDetached())
        return std::nullopt;
    Failure f;
    f.reason = QStringLiteral("could not start %1 (%2)").arg(start.program, process.errorString());
    return f;
}

} // namespace

std::optional<Failure> PerformAction(const CompanionAction& action) {
    if (const auto* call = std::get_if<DBusCall>(&action))
        return performCall(*call);
    if (const auto* start = std::get_if<ProgramStart>(&action))
        return performStart(*start);
    Failure f;
    f.reason = std::get<Refusal>(action).reason;
    return f;
}

} // namespace sq
