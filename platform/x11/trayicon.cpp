#include "platform/x11/trayicon.h"

#include "platform/handles.h"
#include "platform/x11/xembed.h"

namespace sq::x11 {

TrayIcon::TrayIcon(const NotifyIconData& nid) {
    target_.hWnd = nid.hWnd;
    target_.uID = nid.uID;
    take(nid);
}

TrayIcon::~TrayIcon() {
    withdraw();
}

void TrayIcon::take(const NotifyIconData& nid) {
    if (nid.uFlags & NIF::Message) {
        target_.message = nid.uCallbackMessage;
        target_.enabled = true;
    }
    if (nid.uFlags & NIF::Icon)
        icon_ = IconFromHandle(nid.hIcon);
    if (nid.uFlags & NIF::Tip)
        tip_ = TipOf(nid);
}

void TrayIcon::modify(const NotifyIconData& nid) {
    take(nid);
    if (dock_) {
        dock_->setTarget(target_);
        if (nid.uFlags & NIF::Icon)
            dock_->setIcon(icon_);
        if (nid.uFlags & NIF::Tip)
            dock_->setTip(tip_);
    }
    if (item_) {
        if (nid.uFlags & NIF::Icon)
            item_->setIcon(icon_);
        if (nid.uFlags & NIF::Tip)
            item_->setTip(tip_);
    }
}

bool TrayIcon::place(const TrayPlace& where, const sni::TrayMenu& menu) {
    withdraw();
    if (where.owner) {
        // A fresh window per tray: a new manager may offer a different visual.
        dock_ = new DockWidget(TrayOffersArgb(where.owner));
        dock_->setTarget(target_);
        dock_->setIcon(icon_);
        dock_->setTip(tip_);
        dock_->dock(where.owner);
        return true;
    }
    host_ = where.host;
    return where.sni && showItem(menu);
}

void TrayIcon::setMenu(const sni::TrayMenu& menu) {
    if (!item_ || (menu.offered() == itemMenu_.offered() && menu.menu == itemMenu_.menu))
        return;
    // Hosts read an item's menu once: a new one reaches them only as a new item.
    withdraw();
    showItem(menu);
}

bool TrayIcon::showItem(const sni::TrayMenu& menu) {
    // The target is read when the click arrives: a Modify may have changed it.
    item_ = new sni::Item(
        [this](uint32_t mouseMessage) {
            // Copied first: the notification may remove this icon.
            const NotifyTarget target = target_;
            Notify(target, mouseMessage);
        },
        menu, host_);
    itemMenu_ = menu;
    item_->setIcon(icon_);
    item_->setTip(tip_);
    item_->setStatus(status_);
    if (item_->publish())
        return true;
    withdraw();
    return false;
}

void TrayIcon::setStatus(const QString& status) {
    status_ = status;
    if (item_)
        item_->setStatus(status_);
}

// Deferred: withdrawing may be asked from inside the icon's own mouse handler.
void TrayIcon::withdraw() {
    if (dock_) {
        dock_->hide();
        dock_->deleteLater();
        dock_ = nullptr;
    }
    if (item_) {
        item_->withdraw();
        item_->deleteLater();
        item_ = nullptr;
    }
    itemMenu_ = {};
}

} // namespace sq::x11
