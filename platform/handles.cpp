/*
 * Hands out 32-bit numbers that stand for window procedures and icons, and turns them back through
 * two tables kept for the life of the program.
 */
#include "platform/handles.h"

#include <map>
#include <vector>

namespace sq {

namespace {
std::map<uint32_t, WindowProc>& windows() {
    static std::map<uint32_t, WindowProc> w;
    return w;
}
std::vector<QIcon>& icons() {
    static std::vector<QIcon> i;
    return i;
}
} // namespace

uint32_t RegisterWindow(WindowProc proc) {
    // Numbers keep counting up after UnregisterWindow, so an old handle finds nothing rather than
    // a newer window.
    static uint32_t next = 0x100;
    const uint32_t h = next++;
    windows()[h] = std::move(proc);
    return h;
}

void UnregisterWindow(uint32_t hWnd) {
    windows().erase(hWnd);
}

bool SendToWindow(uint32_t hWnd, uint32_t message, uint32_t wParam, uint32_t lParam) {
    auto it = windows().find(hWnd);
    if (it == windows().end())
        return false;
    // Copy: the procedure may unregister its own window.
    WindowProc proc = it->second;
    proc(message, wParam, lParam);
    return true;
}

uint32_t IconHandle(const QIcon& icon) {
    if (icon.isNull())
        return 0;
    auto& all = icons();
    // The same picture keeps its handle, so blinking does not grow the table.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].cacheKey() == icon.cacheKey())
            return static_cast<uint32_t>(i + 1);
    // The handle is the index plus one, as 0 means no icon: the first icon gets 1. Entries are
    // never removed, which keeps earlier handles right.
    all.push_back(icon);
    return static_cast<uint32_t>(all.size());
}

QIcon IconFromHandle(uint32_t hIcon) {
    const auto& all = icons();
    if (hIcon == 0 || hIcon > all.size())
        return {};
    return all[hIcon - 1];
}

} // namespace sq
