#include "platform/sni/item.h"

#include "platform/platform.h"
#include "platform/sni/activation.h"
#include "platform/sni/bus.h"
#include "platform/sni/dbusmenu.h"
#include "platform/sni/itemadaptor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <cstdio>
#include <utility>

namespace sq::sni {

const QString Item::kItemPath = QStringLiteral("/StatusNotifierItem");
const QString Item::kMenuPath = QStringLiteral("/MenuBar");

namespace {
// A watcher that does not answer at once will not: hosts never wait long either.
constexpr int kRegisterTimeoutMs = 5000;

QString NextConnectionName() {
    static int counter = 0;
    return QStringLiteral("snapquit-sni-item-%1").arg(++counter);
}
bool SamePixmaps(const IconPixmapList& a, const IconPixmapList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].width != b[i].width || a[i].height != b[i].height || a[i].bytes != b[i].bytes)
            return false;
    return true;
}
} // namespace

Item::Item(std::function<void(uint32_t)> notify, const TrayMenu& menu, HostKind host,
           Clicks::Clock clock)
    : notify_(std::move(notify)), clicks_(std::move(clock)), host_(host),
      menuOffered_(menu.offered()), connectionName_(NextConnectionName()) {
    RegisterTypes();
    if (host_ != HostKind::Other)
        files_ = std::make_unique<IconFiles>();
    if (menuOffered_ || host_ == HostKind::GnomeShell) {
        adaptor_ = new MenuItemAdaptor(this);
        std::function<void(QAction*)> run = menu.run;
        menu_ = new DBusMenu(
            menuOffered_ ? menu.menu : nullptr,
            [this, run](QAction* entry) {
                const StartupTokenScope token(std::exchange(token_, {}));
                if (run)
                    run(entry);
            },
            this);
    } else {
        adaptor_ = new ItemAdaptor(this);
    }
}

Item::~Item() {
    withdraw();
}

void Item::withdraw() {
    if (!connected_)
        return;
    connected_ = false;
    QDBusConnection bus(connectionName_);
    bus.unregisterObject(kItemPath);
    if (menu_)
        bus.unregisterObject(kMenuPath);
    // Answers still queued on the connection would go with it: the menu's "Close" ends the
    // program right after its Event was answered. A round trip to the bus sends them first.
    bus.call(QDBusMessage::createMethodCall(
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
             QDBus::Block, 1000);
    // The name goes with the connection: watchers and hosts drop the item then.
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool Item::publish() {
    if (!connected_) {
        QDBusConnection bus = ConnectItemBus(connectionName_);
        if (!bus.isConnected()) {
            QDBusConnection::disconnectFromBus(connectionName_);
            return false;
        }
        if (!bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors) ||
            (menu_ && !bus.registerObject(kMenuPath, menu_, QDBusConnection::ExportAdaptors))) {
            std::fprintf(stderr, "snapquit: the tray icon could not be put on the bus: %s\n",
                         qPrintable(bus.lastError().message()));
            bus.unregisterObject(kItemPath);
            QDBusConnection::disconnectFromBus(connectionName_);
            return false;
        }
        connected_ = true;
    }
    registerWithWatcher();
    return true;
}

QString Item::service() const {
    return connected_ ? QDBusConnection(connectionName_).baseService() : QString();
}

void Item::registerWithWatcher() {
    QDBusConnection bus(connectionName_);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherInterface,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    call.setArguments({bus.baseService()});
    // Never waited for: the answer comes back through the event loop.
    auto* watch = new QDBusPendingCallWatcher(bus.asyncCall(call, kRegisterTimeoutMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<> reply = *w;
        if (!connected_)
            return;
        if (reply.isError())
            std::fprintf(stderr, "snapquit: the notification area did not take the icon: %s\n",
                         qPrintable(reply.error().message()));
    });
}

void Item::setIcon(const QIcon& icon) {
    IconPixmapList pixmaps = IconPixmaps(icon);
    if (SamePixmaps(pixmaps, pixmaps_))
        return;
    pixmaps_ = std::move(pixmaps);
    if (files_)
        iconName_ = files_->nameOf(pixmaps_);
    emit adaptor_->NewIcon();
}

void Item::setTip(const QString& tip) {
    if (tip == tip_)
        return;
    tip_ = tip;
    emit adaptor_->NewToolTip();
}

void Item::setStatus(const QString& status) {
    if (status == status_)
        return;
    status_ = status;
    emit adaptor_->NewToolTip();
}

void Item::click(Button button) {
    uint32_t message = clicks_.click(button);
    if (message == 0)
        return;
    // The extension in GNOME Shell calls Activate only for a double click.
    if (host_ == HostKind::GnomeShell && button == Button::Left)
        message = WM::LButtonDblClk;
    // Queued: the host's call gets its answer first, whatever the click starts (a menu with a
    // loop of its own, a message box, the end of the program).
    // An item taken off the bus meanwhile tells nothing: its icon may be gone.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            // One gesture at a time: a click that comes while the menu or box the last one
            // opened is still open would open another inside its loop.
            if (!connected_ || !notify_ || telling_)
                return;
            const QPointer<Item> self(this);
            telling_ = true;
            const StartupTokenScope token(std::exchange(token_, {}));
            notify_(message);
            if (self)
                telling_ = false;
        },
        Qt::QueuedConnection);
}

} // namespace sq::sni
