// LinuxPlatform: the tray icon, which platform/x11 docks.
#include "platform/linux/linuxplatform.h"

namespace sq {

namespace {

// Until the X11 tray lands in the tree: no icon is shown.
bool TemporaryTrayNotifyIcon(uint32_t /*message*/, const NotifyIconData& /*nid*/) {
    return false;
}

} // namespace

bool LinuxPlatform::notifyIcon(uint32_t message, const NotifyIconData& nid) {
    return TemporaryTrayNotifyIcon(message, nid);
}

} // namespace sq
