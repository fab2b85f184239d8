// LinuxPlatform: the tray icon, which platform/x11 docks or shows as a StatusNotifierItem.
#include "platform/linux/linuxplatform.h"

#include "platform/x11/tray.h"

namespace sq {

bool LinuxPlatform::notifyIcon(uint32_t message, const NotifyIconData& nid) {
    return x11::TrayNotifyIcon(message, nid);
}

void LinuxPlatform::setTrayStatus(const QString& status) {
    x11::TraySetStatus(status);
}

void LinuxPlatform::setTrayMenu(QMenu* menu, std::function<void(QAction*)> run) {
    x11::TraySetMenu(menu, std::move(run));
}

} // namespace sq
