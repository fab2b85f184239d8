// The freedesktop System Tray Protocol over the application's own xcb connection: finding the
// tray manager, asking it to dock a window, and hearing when managers come and go.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace sq::x11 {

// True when the application runs on the xcb platform and its connection can be had.
bool HaveX11();

// The window owning _NET_SYSTEM_TRAY_S<screen>, or 0 when no tray manager runs.
uint32_t TrayOwner();
// True when the manager offers a 32-bit visual (_NET_SYSTEM_TRAY_VISUAL) for see-through icons.
bool TrayOffersArgb(uint32_t owner);

// _XEMBED_INFO {version 0, flags}: with mapped set, the embedder keeps the window mapped.
void SetXEmbedInfo(uint32_t window, bool mapped);
void RequestDock(uint32_t owner, uint32_t window);
// WM_NAME and _NET_WM_NAME exactly as given (Qt would add the application's name).
void SetWindowName(uint32_t window, const QString& name);
// The window shows its parent's background where it does not paint.
void SetParentRelative(uint32_t window);
// What the window shows right now with only its background drawn; null when it cannot be read
// (not viewable, or an unusual depth).
QImage GrabBackground(uint32_t window);

// What a native event says about the parent of window.
enum class Reparent { None, IntoTray, ToRoot };
Reparent ReparentOf(const QByteArray& eventType, const void* message, uint32_t window);

// Hears MANAGER announcements on the root window and the destruction of the current manager's
// window; reports the new owner (0: gone) after the event, from the event loop.
class TrayWatcher : public QAbstractNativeEventFilter {
public:
    explicit TrayWatcher(std::function<void(uint32_t)> onOwnerChanged);
    ~TrayWatcher() override;
    uint32_t owner() const { return owner_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void follow(uint32_t owner);

    std::function<void(uint32_t)> onOwnerChanged_;
    uint32_t owner_ = 0;
};

} // namespace sq::x11
