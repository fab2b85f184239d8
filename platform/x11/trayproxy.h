// Tray managers that are no tray of their own: xembedsniproxy (KDE Plasma) owns the XEmbed
// selection and turns each docked window into a StatusNotifierItem showing a 22-pixel grab of
// it. Where the watcher it registers with runs, our own item shows more.
#pragma once

#include <cstdint>

namespace sq::x11 {

// True when the window owning the tray selection belongs to xembedsniproxy (asked of the X
// server's resource extension; false when it cannot tell).
bool TrayIsProxy(uint32_t owner);

// True when the program runs on Xwayland: the XEmbed tray there is the compositor's bridge,
// which places menus from where Xwayland last saw the pointer.
bool OnXwayland();

} // namespace sq::x11
