#include "companion/perform.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QProcess>

namespace sq {

namespace {

// Long enough for the user to answer polkit's password dialog.
constexpr int kCallTimeoutMs = 5 * 60 * 1000;

QString oneLine(QString text) {
    return text.replace('\n', ' ').trimmed();
}

QString describeError(const QString& name, const QString& message) {
    return oneLine(name + QStringLiteral(": ") + message);
}

std::optional<QString> performCall(const DBusCall& call) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        const QDBusError error = bus.lastError();
        return QStringLiteral("no system bus (%1)")
            .arg(describeError(error.name(), error.message()));
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
    message.setArguments(call.arguments);
    message.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return QStringLiteral("%1 answered %2")
            .arg(call.service, describeError(reply.errorName(), reply.errorMessage()));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("no answer from %1").arg(call.service);
    return std::nullopt;
}

std::optional<QString> performStart(const ProgramStart& start) {
    QProcess process;
    process.setProgram(start.program);
    process.setArguments({});
    if (process.startDetached())
        return std::nullopt;
    return QStringLiteral("could not start %1 (%2)")
        .arg(start.program, oneLine(process.errorString()));
}

} // namespace

std::optional<QString> PerformAction(const CompanionAction& action) {
    if (const auto* call = std::get_if<DBusCall>(&action))
        return performCall(*call);
    if (const auto* start = std::get_if<ProgramStart>(&action))
        return performStart(*start);
    return std::get<Refusal>(action).reason;
}

} // namespace sq
