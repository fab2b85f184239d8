// LinuxPlatform: logging off, suspend, hibernate and lock, the Shift key, one icon per
// session and ending the process.
#include "platform/linux/linuxplatform.h"
#include "platform/session/busprobe.h"
#include "platform/session/iconlock.h"
#include "platform/session/logoff.h"
#include "platform/session/notifier.h"
#include "platform/session/pause.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <unistd.h>

namespace sq {

namespace {

// The buses named by the environment at the time of the call: libdbus reads the addresses
// once per process, and a test (or a relaunched session) may point them elsewhere later. Each
// is probed first with a deadline: QtDBus would wait for ever on a bus that takes the
// connection and stays silent, and so would every later use of QtDBus in this process.
class Bus {
public:
    Bus(const QString& address, const QString& name) : name_(name), connection_(QString()) {
        if (address.isEmpty()) { // libdbus finds or starts one itself
            connection_ = QDBusConnection::sessionBus();
            return;
        }
        const BusAnswer answer = ProbeBus(address, kConnectMs);
        if (answer != BusAnswer::Answers && answer != BusAnswer::Unknown)
            return;
        connection_ = QDBusConnection::connectToBus(address, name_);
        own_ = true;
    }
    ~Bus() {
        if (own_)
            QDBusConnection::disconnectFromBus(name_);
    }
    const QDBusConnection& connection() const { return connection_; }

private:
    static constexpr int kConnectMs = 2000;
    QString name_;
    QDBusConnection connection_;
    bool own_ = false;
};

constexpr int kCanPauseMs = 3000;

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
    const Bus session(SessionBusAddress(), QStringLiteral("snapquit-logoff-session-") + suffix);
    const Bus system(SystemBusAddress(), QStringLiteral("snapquit-logoff-system-") + suffix);
    return LogOff(session.connection(), system.connection(),
                  qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                  qEnvironmentVariable("XDG_SESSION_ID"));
}

QString LinuxPlatform::pauseUnavailable(Pause what) {
    return PauseUnavailableOn(KeptBus(SystemBusAddress(), QStringLiteral("system")), what,
                              kCanPauseMs);
}

void LinuxPlatform::pause(Pause what, std::function<void(const QString& refusal)> done) {
    PauseOn(KeptBus(SystemBusAddress(), QStringLiteral("system")),
            KeptBus(SessionBusAddress(), QStringLiteral("session")), what,
            qEnvironmentVariable("XDG_SESSION_ID"), std::move(done));
}

LinuxPlatform::~LinuxPlatform() = default;

void LinuxPlatform::notify(const QString& summary, const QString& body,
                           std::function<void()> cancel) {
    if (!notifier_)
        notifier_ =
            std::make_unique<Notifier>(KeptBus(SessionBusAddress(), QStringLiteral("session")));
    notifier_->show(summary, body, std::move(cancel));
}

void LinuxPlatform::withdrawNotification() {
    if (notifier_)
        notifier_->withdraw();
}

bool LinuxPlatform::keyDown(int virtualKey) {
    if (virtualKey != VK_SHIFT)
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool LinuxPlatform::claimSessionIcon() {
    return ClaimIconLock(iconLock_);
}

void LinuxPlatform::releaseSessionIcon() {
    ReleaseIconLock(iconLock_);
}

void LinuxPlatform::endProcess() {
    std::fflush(nullptr);
    // What we asked of the X server (the icon's window going away) must reach it before we go.
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection())
            xcb_flush(connection);
    }
    ::_exit(0);
}

} // namespace sq
