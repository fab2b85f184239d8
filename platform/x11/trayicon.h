// One tray icon, named by (hWnd, uID): its picture, tip and notification target, shown docked in
// an XEmbed tray when one runs, else through QSystemTrayIcon, else kept until a tray appears.
#pragma once

#include "platform/platform.h"
#include "platform/x11/dockwidget.h"

#include <QIcon>
#include <QPointer>
#include <QString>

#include <cstdint>

class QSystemTrayIcon;

namespace sq::x11 {

class TrayIcon {
public:
    explicit TrayIcon(const NotifyIconData& nid);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Takes the fields the record's flags mark as valid.
    void modify(const NotifyIconData& nid);
    // Shows the icon in the tray whose manager is owner; 0: no XEmbed tray runs.
    void place(uint32_t owner);

private:
    void take(const NotifyIconData& nid);
    void showFallback();
    void withdraw();

    NotifyTarget target_;
    QIcon icon_;
    QString tip_;
    QPointer<DockWidget> dock_;
    QPointer<QSystemTrayIcon> fallback_;
};

} // namespace sq::x11
