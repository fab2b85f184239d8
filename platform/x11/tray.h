// The tray icon on a Linux desktop: docked in an XEmbed tray on X11, a QSystemTrayIcon elsewhere.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace sq::x11 {

// Adds (NIM::Add), changes (NIM::Modify) or removes (NIM::Delete) the icon the record names by
// (hWnd, uID). Mouse gestures on the icon go to SendToWindow(hWnd, uCallbackMessage, uID,
// WM::...). False when refused: an Add of an icon that exists, a Modify or Delete of one that
// does not, an unknown message, or no widget application to show it in.
bool TrayNotifyIcon(uint32_t message, const NotifyIconData& nid);

} // namespace sq::x11
