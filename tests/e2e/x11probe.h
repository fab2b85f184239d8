// What the X server says about this process's tray icons, for the desktop tests.
#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace sq {

xcb_connection_t* Connection();

// What the X server says about an icon's window.
struct XWindow {
    uint32_t id = 0;
    bool inTray = false; // parent is not the root window
    int width = 0;
    int height = 0;
    QString name; // _NET_WM_NAME
};

std::optional<XWindow> Describe(uint32_t id);
uint32_t Parent(uint32_t id);
// The deepest window under the pointer: the one a click goes to.
uint32_t WindowUnderPointer();
uint8_t Depth(uint32_t id);
xcb_atom_t Atom(const char* name);

// The shown icon windows of this process.
std::vector<XWindow> IconWindows();
// The icon named name, docked in a tray at 22 x 22 or more.
std::optional<XWindow> DockedIcon(const QString& name);
bool Docked(const QString& name);

// Makes the running tray manager offer a 32-bit visual, as compositing trays do, for as long
// as it lives.
class OfferedArgbVisual {
public:
    OfferedArgbVisual();
    ~OfferedArgbVisual();
    OfferedArgbVisual(const OfferedArgbVisual&) = delete;
    OfferedArgbVisual& operator=(const OfferedArgbVisual&) = delete;
    bool offered() const { return owner_ && visual_; }

private:
    uint32_t owner_ = 0;
    uint32_t visual_ = 0;
};

} // namespace sq
