// One tray icon, named by (hWnd, uID): its picture, tip and notification target, shown docked in
// an XEmbed tray when one runs, else as a StatusNotifierItem when a watcher runs, else kept
// until a tray appears.
#pragma once

#include "platform/platform.h"
#include "platform/sni/item.h"
#include "platform/x11/dockwidget.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace sq::x11 {

// Where an icon can be shown right now.
struct TrayPlace {
    uint32_t owner = 0; // the XEmbed tray manager to dock in; 0: none worth docking in
    bool sni = false;   // a StatusNotifierWatcher runs
    sni::HostKind host = sni::HostKind::Other; // who serves it
};

class TrayIcon {
public:
    explicit TrayIcon(const NotifyIconData& nid);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Takes the fields the record's flags mark as valid.
    void modify(const NotifyIconData& nid);
    // Shows the icon in the best tray of place: XEmbed first, as the host prefers its own
    // icons. False when it is shown nowhere.
    bool place(const TrayPlace& where, const sni::TrayMenu& menu);
    // The menu offered to hosts that draw it; an item offering another is published again.
    void setMenu(const sni::TrayMenu& menu);
    // The line a StatusNotifierItem host may show under the tip; an XEmbed tray has none.
    void setStatus(const QString& status);
    // The item on the bus, while the icon is one (for tests).
    sni::Item* item() const { return item_; }

private:
    void take(const NotifyIconData& nid);
    bool showItem(const sni::TrayMenu& menu);
    sni::HostKind host_ = sni::HostKind::Other; // of the watcher item_ was made for
    void withdraw();

    NotifyTarget target_;
    QIcon icon_;
    QString tip_;
    QString status_;
    QPointer<DockWidget> dock_;
    QPointer<sni::Item> item_;
    sni::TrayMenu itemMenu_; // the menu item_ offers
};

} // namespace sq::x11
