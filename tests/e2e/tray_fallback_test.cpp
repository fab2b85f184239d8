// Where no XEmbed tray can be had (here: the offscreen platform, as on Wayland) the icon is a
// QSystemTrayIcon, and its whole gestures come back as the classic mouse messages.
#include "platform/handles.h"
#include "platform/platform.h"
#include "platform/x11/tray.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <vector>

namespace sq {
namespace {

// Drives the tray through TrayNotifyIcon with a notify record, as the program would, then finds
// the resulting QSystemTrayIcon among the application's children to inspect it. Gestures are faked
// by emitting the icon's activated signal, and a registered window handler collects the messages
// that come back. The record and the collected messages live in the fixture, so a test changes the
// record's fields and sends it again to modify the icon.
QIcon Solid(QColor colour) {
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

// Gives each test a registered window and a filled record, but no icon: a test must send NIM::Add
// itself.
class TrayFallback : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler captures this, so it must be unregistered before the fixture goes away,
        // which TearDown does.
        hWnd_ = RegisterWindow([this](uint32_t m, uint32_t w, uint32_t l) {
            received_.push_back({m, w, l});
        });
        nid_.cbSize = sizeof nid_;
        nid_.hWnd = hWnd_;
        nid_.uID = 16;
        nid_.uFlags = NIF::Message | NIF::Icon | NIF::Tip;
        // Becomes the message number of each gesture: a click arrives as MouseMove with wParam 16,
        // the uID, and the real mouse message in lParam.
        nid_.uCallbackMessage = WM::MouseMove;
        nid_.hIcon = IconHandle(Solid(Qt::red));
        SetTip(nid_, QStringLiteral("Snapquit - Loading"));
    }

    void TearDown() override {
        // The result is ignored because some tests have already deleted their icon. It precedes
        // UnregisterWindow so that the icon goes while its window still exists.
        x11::TrayNotifyIcon(NIM::Delete, nid_);
        UnregisterWindow(hWnd_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QList<QSystemTrayIcon*> Icons() {
        // Icons awaiting deleteLater() are still children of the application, so they are flushed
        // first to keep them out of the result. Pointers to such icons dangle after this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QCoreApplication::instance()->findChildren<QSystemTrayIcon*>(
            QStringLiteral("TrayIcon"));
    }

    struct Message {
        uint32_t message, wParam, lParam;
        bool operator==(const Message& o) const {
            return message == o.message && wParam == o.wParam && lParam == o.lParam;
        }
    };

    uint32_t hWnd_ = 0;
    NotifyIconData nid_;
    std::vector<Message> received_;
};

TEST_F(TrayFallback, AddShowsTheRecordsIconAndTipAndModifyFollows) {
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Add, nid_));
    ASSERT_EQ(Icons().size(), 1);
    QSystemTrayIcon* icon = Icons().front();
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Snapquit - Loading"));
    EXPECT_EQ(icon->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));

    nid_.hIcon = IconHandle(Solid(Qt::blue));
    SetTip(nid_, QStringLiteral("Snapquit"));
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid_));
    // Read through the pointer taken after Add, so Modify has to update the existing icon rather
    // than replace it.
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Snapquit"));
    EXPECT_EQ(icon->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));

    // Flags still rule: the tip alone leaves the picture.
    nid_.uFlags = NIF::Tip;
    nid_.hIcon = IconHandle(Solid(Qt::green));
    SetTip(nid_, QStringLiteral("Snapquit - Loading"));
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Modify, nid_));
    EXPECT_EQ(icon->toolTip(), QStringLiteral("Snapquit - Loading"));
    EXPECT_EQ(icon->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

TEST_F(TrayFallback, GesturesBecomeMouseMessages) {
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Add, nid_));
    ASSERT_EQ(Icons().size(), 1);
    QSystemTrayIcon* icon = Icons().front();
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        uint32_t message;
    } cases[] = {{QSystemTrayIcon::Trigger, WM::LButtonUp},
                 {QSystemTrayIcon::DoubleClick, WM::LButtonDblClk},
                 {QSystemTrayIcon::Context, WM::RButtonUp},
                 {QSystemTrayIcon::MiddleClick, WM::MButtonUp}};
    for (const auto& c : cases) {
        received_.clear();
        emit icon->activated(c.reason);
        // Compares the whole list, so a double click must give one LButtonDblClk and no LButtonUp
        // beside it.
        EXPECT_EQ(received_, (std::vector<Message>{{WM::MouseMove, 16, c.message}}))
            << "reason " << c.reason;
    }
    received_.clear();
    // A reason with no mouse counterpart must send nothing.
    emit icon->activated(QSystemTrayIcon::Unknown);
    EXPECT_TRUE(received_.empty());
}

TEST_F(TrayFallback, DeleteRemovesTheIconAndItsGestures) {
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Add, nid_));
    ASSERT_EQ(Icons().size(), 1);
    QSystemTrayIcon* icon = Icons().front();
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Delete, nid_));
    // Still there until the event loop deletes it, but deaf already.
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(received_.empty());
    // Has to come after the emit above, since Icons() carries out the pending deletion and leaves
    // icon dangling.
    EXPECT_TRUE(Icons().isEmpty());
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Delete, nid_));
    EXPECT_FALSE(x11::TrayNotifyIcon(NIM::Modify, nid_));
}

TEST_F(TrayFallback, RemovalFromItsOwnGestureIsSafe) {
    // Replaces the fixture's handler with one that deletes the icon while its activated signal is
    // still being delivered, so the icon object has to outlive that call.
    UnregisterWindow(hWnd_);
    hWnd_ = RegisterWindow([this](uint32_t m, uint32_t w, uint32_t l) {
        received_.push_back({m, w, l});
        EXPECT_TRUE(x11::TrayNotifyIcon(NIM::Delete, nid_));
    });
    // The record still holds the handle that SetUp stored, so it needs the new one before Add.
    nid_.hWnd = hWnd_;
    ASSERT_TRUE(x11::TrayNotifyIcon(NIM::Add, nid_));
    ASSERT_EQ(Icons().size(), 1);
    emit Icons().front()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(received_, (std::vector<Message>{{WM::MouseMove, 16, WM::LButtonDblClk}}));
    EXPECT_TRUE(Icons().isEmpty());
}

} // namespace
} // namespace sq
