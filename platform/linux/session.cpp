// LinuxPlatform: logging off and the Shift key.
#include "platform/linux/linuxplatform.h"
#include "platform/linux/logoff.h"

#include <QGuiApplication>

namespace sq {

namespace {

// The buses named by the environment at the time of the call: libdbus reads the addresses
// once per process, and a test (or a relaunched session) may point them elsewhere later.
class Bus {
public:
    Bus(const char* variable, QDBusConnection::BusType type, const QString& name)
        : name_(name), connection_(QString()) {
        const QString address = qEnvironmentVariable(variable);
        if (address.isEmpty()) {
            connection_ = type == QDBusConnection::SessionBus ? QDBusConnection::sessionBus()
                                                              : QDBusConnection::systemBus();
        } else {
            connection_ = QDBusConnection::connectToBus(address, name_);
            own_ = true;
        }
    }
    ~Bus() {
        if (own_)
            QDBusConnection::disconnectFromBus(name_);
    }
    const QDBusConnection& connection() const { return connection_; }

private:
    QString name_;
    QDBusConnection connection_;
    bool own_ = false;
};

constexpr uint32_t kEwxShutdown = 1;
constexpr uint32_t kEwxReboot = 2;
constexpr uint32_t kEwxPowerOff = 8;

} // namespace

bool LinuxPlatform::exitWindows(uint32_t flags, uint32_t /*reserved*/) {
    // Only logging off is asked of us; the power commands belong to sq5dll.
    if (flags & (kEwxShutdown | kEwxReboot | kEwxPowerOff))
        return false;
    static int calls = 0;
    const QString suffix = QString::number(++calls);
    const Bus session("DBUS_SESSION_BUS_ADDRESS", QDBusConnection::SessionBus,
                      QStringLiteral("snapquit-logoff-session-") + suffix);
    const Bus system("DBUS_SYSTEM_BUS_ADDRESS", QDBusConnection::SystemBus,
                     QStringLiteral("snapquit-logoff-system-") + suffix);
    return LogOff(session.connection(), system.connection(),
                  qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                  qEnvironmentVariable("XDG_SESSION_ID"));
}

bool LinuxPlatform::keyDown(int virtualKey) {
    if (virtualKey != VK_SHIFT)
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace sq
