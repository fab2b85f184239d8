// The tray icon on a Linux desktop: docked in an XEmbed tray on X11, a StatusNotifierItem of our
// own where a StatusNotifierWatcher runs instead (StatusNotifierItem panels, Wayland).
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <functional>

class QAction;
class QMenu;

namespace sq::sni {
class Item;
}

namespace sq::x11 {

// Adds (NIM::Add), changes (NIM::Modify) or removes (NIM::Delete) the icon the record names by
// (hWnd, uID). Mouse gestures on the icon go to SendToWindow(hWnd, uCallbackMessage, uID,
// WM::...). False when refused: an Add of an icon that exists, a Modify or Delete of one that
// does not, an unknown message, or no widget application to show it in.
bool TrayNotifyIcon(uint32_t message, const NotifyIconData& nid);

// The menu hosts that draw an item's menu themselves are given, and what choosing one of its
// entries does; null: none is offered, and a right click reaches the icon's notifications.
void TraySetMenu(QMenu* menu, std::function<void(QAction*)> run);

// A line beside the tip for hosts that show one (a StatusNotifierItem's tooltip description),
// for every icon, now and later; "" for none. The tip itself stays as the record gives it.
void TraySetStatus(const QString& status);

// The StatusNotifierItem of the icon (hWnd, uID) while it is shown as one, else null.
sni::Item* TrayItem(uint32_t hWnd, uint32_t uID);

} // namespace sq::x11
