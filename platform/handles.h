// Handles for windows and icons, so the tray record can carry 32-bit numbers as it always has.
#pragma once

#include <QIcon>

#include <cstdint>
#include <functional>

namespace sq {

// A window procedure for tray notifications: (message, wParam, lParam).
using WindowProc = std::function<void(uint32_t, uint32_t, uint32_t)>;

uint32_t RegisterWindow(WindowProc proc);
void UnregisterWindow(uint32_t hWnd);
// Delivers a message to the window; false when no such window exists.
bool SendToWindow(uint32_t hWnd, uint32_t message, uint32_t wParam, uint32_t lParam);

// Icon handles: one number per picture, kept for the run. 0 is no icon.
uint32_t IconHandle(const QIcon& icon);
QIcon IconFromHandle(uint32_t hIcon);

} // namespace sq
