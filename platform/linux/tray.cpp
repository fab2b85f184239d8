// LinuxPlatform: the tray icon, which platform/x11 docks.
#include "platform/linux/linuxplatform.h"

#include "platform/x11/tray.h"

namespace sq {

bool LinuxPlatform::notifyIcon(uint32_t message, const NotifyIconData& nid) {
    return x11::TrayNotifyIcon(message, nid);
}

} // namespace sq
