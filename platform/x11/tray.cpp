#include "platform/x11/tray.h"

#include "platform/x11/trayicon.h"
#include "platform/x11/xembed.h"

#include <QApplication>

#include <map>
#include <memory>
#include <utility>

namespace sq::x11 {

namespace {

using IconKey = std::pair<uint32_t, uint32_t>; // (hWnd, uID)

// The icons of the run and the tray manager they are shown in.
class TrayHost {
public:
    TrayHost() {
        if (HaveX11()) {
            watcher_ = std::make_unique<TrayWatcher>([this](uint32_t owner) { follow(owner); });
            owner_ = watcher_->owner();
        }
    }

    bool add(const NotifyIconData& nid) {
        const IconKey key{nid.hWnd, nid.uID};
        if (icons_.count(key))
            return false;
        auto icon = std::make_unique<TrayIcon>(nid);
        icon->place(owner_);
        icons_.emplace(key, std::move(icon));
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

private:
    // A new manager took the tray, or the one we were docked in went away.
    void follow(uint32_t owner) {
        if (owner == owner_)
            return;
        owner_ = owner;
        for (auto& [key, icon] : icons_)
            icon->place(owner_);
    }

    std::map<IconKey, std::unique_ptr<TrayIcon>> icons_;
    std::unique_ptr<TrayWatcher> watcher_;
    uint32_t owner_ = 0;
};

TrayHost& Host() {
    // Never destroyed: the process ends with its icons, and Qt removes their windows itself.
    static TrayHost* host = new TrayHost;
    return *host;
}

} // namespace

bool TrayNotifyIcon(uint32_t message, const NotifyIconData& nid) {
    // The icon is a widget: without a widget application there is nothing to show it in.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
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

} // namespace sq::x11
