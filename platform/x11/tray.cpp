#include "platform/x11/tray.h"

#include "platform/sni/watcher.h"
#include "platform/x11/trayicon.h"
#include "platform/x11/trayproxy.h"
#include "platform/x11/xembed.h"

#include <QApplication>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace sq::x11 {

namespace {

using IconKey = std::pair<uint32_t, uint32_t>; // (hWnd, uID)

// The icons of the run and the trays they can be shown in: the XEmbed tray manager on X11, the
// StatusNotifierWatcher on the session bus.
class TrayHost {
public:
    TrayHost() {
        if (HaveX11()) {
            watcher_ = std::make_unique<TrayWatcher>([this](uint32_t owner) { followTray(owner); });
            trayOwner_ = watcher_->owner();
            trayIsProxy_ = TrayIsProxy(trayOwner_);
        }
        sni_ = std::make_unique<sni::WatcherFollower>([this](bool present) { followSni(present); });
        where_.sni = sni_->state() == sni::WatcherFollower::State::Present;
        where_.host = sni_->host();
        where_.owner = dockingOwner();
    }

    bool add(const NotifyIconData& nid) {
        const IconKey key{nid.hWnd, nid.uID};
        if (icons_.count(key))
            return false;
        auto icon = std::make_unique<TrayIcon>(nid);
        icon->setStatus(status_);
        const bool shown = icon->place(where_, menu_);
        icons_.emplace(key, std::move(icon));
        if (!shown)
            waiting();
        return true;
    }

    bool modify(const NotifyIconData& nid) {
        auto it = icons_.find({nid.hWnd, nid.uID});
        if (it == icons_.end())
            return false;
        it->second->modify(nid);
        return true;
    }

    bool remove(const NotifyIconData& nid) {
        auto it = icons_.find({nid.hWnd, nid.uID});
        if (it == icons_.end())
            return false;
        // Moved out first, so a notification sent while it goes finds no half-removed entry.
        std::unique_ptr<TrayIcon> icon = std::move(it->second);
        icons_.erase(it);
        icon.reset();
        return true;
    }

    void setStatus(const QString& status) {
        status_ = status;
        for (auto& [key, icon] : icons_)
            icon->setStatus(status_);
    }

    void setMenu(const sni::TrayMenu& menu) {
        menu_ = menu;
        for (auto& [key, icon] : icons_)
            icon->setMenu(menu_);
    }

    TrayIcon* find(uint32_t hWnd, uint32_t uID) {
        auto it = icons_.find({hWnd, uID});
        return it == icons_.end() ? nullptr : it->second.get();
    }

private:
    // The tray to dock in: none where it is a proxy turning icons into items (those are ours
    // to show), or Xwayland's bridge while a watcher runs (its menus land far from the icon).
    uint32_t dockingOwner() const {
        if (!trayOwner_ || trayIsProxy_ || (where_.sni && OnXwayland()))
            return 0;
        return trayOwner_;
    }

    // A new manager took the tray, or the one we were docked in went away.
    void followTray(uint32_t owner) {
        if (owner == trayOwner_)
            return;
        trayOwner_ = owner;
        trayIsProxy_ = TrayIsProxy(owner);
        const uint32_t docking = dockingOwner();
        if (docking == where_.owner)
            return;
        where_.owner = docking;
        placeAll();
    }

    void followSni(bool present) {
        const uint32_t before = where_.owner;
        where_.sni = present;
        where_.host = sni_->host();
        where_.owner = dockingOwner();
        // Docked icons stay where they are; the others go to the new watcher, or wait.
        if (!where_.owner || where_.owner != before)
            placeAll();
    }

    void placeAll() {
        bool nowhere = false;
        for (auto& [key, icon] : icons_)
            nowhere |= !icon->place(where_, menu_);
        if (nowhere)
            waiting();
    }

    // Said once a run, and only once it is known that neither kind of tray runs.
    void waiting() {
        if (told_ || where_.owner || sni_->state() == sni::WatcherFollower::State::Unknown)
            return;
        told_ = true;
        std::fprintf(stderr, "snapquit: waiting for a notification area to show the icon in\n");
    }

    std::map<IconKey, std::unique_ptr<TrayIcon>> icons_;
    std::unique_ptr<TrayWatcher> watcher_;
    std::unique_ptr<sni::WatcherFollower> sni_;
    uint32_t trayOwner_ = 0; // of the XEmbed selection, whatever it is
    bool trayIsProxy_ = false;
    TrayPlace where_;
    sni::TrayMenu menu_;
    QString status_;
    bool told_ = false;
};

TrayHost& Host() {
    // Never destroyed: the process ends with its icons, and Qt removes their windows itself.
    static TrayHost* host = new TrayHost;
    return *host;
}

bool HaveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

bool TrayNotifyIcon(uint32_t message, const NotifyIconData& nid) {
    // The icon is a widget: without a widget application there is nothing to show it in.
    if (!HaveWidgets())
        return false;
    switch (message) {
    case NIM::Add:
        return Host().add(nid);
    case NIM::Modify:
        return Host().modify(nid);
    case NIM::Delete:
        return Host().remove(nid);
    default:
        return false;
    }
}

void TraySetMenu(QMenu* menu, std::function<void(QAction*)> run) {
    if (!HaveWidgets())
        return;
    sni::TrayMenu m;
    m.menu = menu;
    m.run = menu ? std::move(run) : nullptr;
    Host().setMenu(m);
}

void TraySetStatus(const QString& status) {
    if (HaveWidgets())
        Host().setStatus(status);
}

sni::Item* TrayItem(uint32_t hWnd, uint32_t uID) {
    if (!HaveWidgets())
        return nullptr;
    TrayIcon* icon = Host().find(hWnd, uID);
    return icon ? icon->item() : nullptr;
}

} // namespace sq::x11
