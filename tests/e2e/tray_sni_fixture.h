// The tray where no XEmbed tray can be had (here: the offscreen platform, as on Wayland): the
// icon is a StatusNotifierItem, seen from a fake watcher and host on a private bus.
#pragma once

#include "platform/handles.h"
#include "platform/platform.h"
#include "platform/sni/item.h"
#include "platform/x11/tray.h"
#include "tests/support/snihost.h"

#include <QCoreApplication>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace sq::test {

inline const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
inline const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

inline QIcon Solid(QColor colour) {
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

struct Message {
    uint32_t message, wParam, lParam;
    bool operator==(const Message& o) const {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

inline void PrintTo(const Message& m, std::ostream* os) {
    *os << std::hex << "{0x" << m.message << ", " << std::dec << m.wParam << ", 0x" << std::hex
        << m.lParam << "}";
}

class TraySni : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(PrivateSessionBus().isEmpty()) << "no dbus-daemon";
        hWnd_ = RegisterWindow([this](uint32_t m, uint32_t w, uint32_t l) {
            received_.push_back({m, w, l});
            if (onMessage_)
                onMessage_();
        });
        nid_.cbSize = sizeof nid_;
        nid_.hWnd = hWnd_;
        nid_.uID = 16;
        nid_.uFlags = NIF::Message | NIF::Icon | NIF::Tip;
        nid_.uCallbackMessage = WM::MouseMove;
        nid_.hIcon = IconHandle(Solid(Qt::red));
        SetTip(nid_, QStringLiteral("Snapquit - Loading"));
    }

    void TearDown() override {
        x11::TrayNotifyIcon(NIM::Delete, nid_);
        x11::TraySetMenu(nullptr, nullptr);
        UnregisterWindow(hWnd_);
        watcher_.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    sni::Item* item() const { return x11::TrayItem(hWnd_, 16); }
    // The service of the icon's item once the watcher has taken registrations of it.
    QString registeredAs(int registrations) {
        const bool taken = PollUntil([&] {
            return watcher_.registrations.size() >= registrations && item() &&
                   item()->service() == watcher_.registrations.last();
        });
        return taken ? watcher_.registrations.last() : QString();
    }
    // Adds the icon with a watcher running and returns its service.
    QString addRegistered() {
        if (!watcher_.start())
            return QString();
        if (!x11::TrayNotifyIcon(NIM::Add, nid_))
            return QString();
        return registeredAs(1);
    }

    uint32_t hWnd_ = 0;
    NotifyIconData nid_;
    std::vector<Message> received_;
    std::function<void()> onMessage_;
    FakeWatcher watcher_;
};

} // namespace sq::test
