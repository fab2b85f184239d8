// Our desktop notification against a fake notification server (python-dbusmock) on a private
// session bus: what is sent, the text that replaces it, its Cancel action, and no server.
#include "platform/linux/linuxplatform.h"

#include "tests/platform/dbusmock.h"
#include "tests/platform/helpers.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <memory>

namespace sq {
namespace {

// Serves as the bus name and as the interface name.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// D-Bus traffic is handled in the event loop, so the condition can only come true while events are
// processed. It is tested repeatedly, and once more after the deadline of 20 seconds, so it must
// have no side effects.
template <typename F> bool waitFor(F&& done) {
    const QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class LinuxNotifier : public ::testing::Test {
protected:
    // The order matters: the bus has to run before its address can be set, and the address has to
    // be set before a test makes its platform.
    void SetUp() override {
        ASSERT_TRUE(session_.started());
        env_.set("DBUS_SESSION_BUS_ADDRESS", session_.address());
        server_ = std::make_unique<test::MockService>(session_, kService, kPath, kService);
        ASSERT_TRUE(server_->started());
        // Each notification gets the next id, a replaced one keeps its own.
        ASSERT_TRUE(server_->addMethod(kService, "Notify", "susssasa{sv}i", "u",
                                       "ret = args[1] if args[1] else 41 + len("
                                       "self.GetMethodCalls('Notify'))"));
        ASSERT_TRUE(server_->addMethod(kService, "CloseNotification", "u"));
        // Not part of the notification interface but a handle for the tests: it makes the server
        // itself send the ActionInvoked signal, as if the user had clicked.
        ASSERT_TRUE(server_->addMethod(kService, "Invoke", "us", "",
                                       "self.EmitSignal('" + kService +
                                           "', 'ActionInvoked', 'us', [args[0], args[1]])"));
    }

    std::vector<QVariantList> notified() const { return server_->calls("Notify"); }
    void invoke(uint id, const QString& action) {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, "Invoke");
        m.setArguments({QVariant::fromValue(id), action});
        ASSERT_EQ(session_.connection().call(m).type(), QDBusMessage::ReplyMessage);
    }

    // Members are destroyed in reverse order, so the server goes before the bus it is connected
    // to.
    test::PrivateBus session_;
    test::ScopedEnv env_;
    std::unique_ptr<test::MockService> server_;
};

TEST_F(LinuxNotifier, ShowsReplacesAndCancels) {
    LinuxPlatform platform;
    int cancels = 0;
    platform.notify("Snapquit", "Your system will be shut down at 22:00.", [&] { ++cancels; });
    ASSERT_TRUE(waitFor([&] { return notified().size() == 1; }));
    const QVariantList first = notified()[0];
    // One for each type in the signature susssasa{sv}i.
    ASSERT_EQ(first.size(), 8);
    EXPECT_EQ(first[0], "Snapquit");
    // Zero asks for a new notification instead of replacing one.
    EXPECT_EQ(first[1].toUInt(), 0u);
    EXPECT_EQ(first[3], "Snapquit");
    EXPECT_EQ(first[4], "Your system will be shut down at 22:00.");
    // Actions are a flat list of pairs, the key that comes back in the signal and then the label
    // shown.
    EXPECT_EQ(first[5].toStringList(), (QStringList{"cancel", "Cancel"}));

    // The countdown's text comes in the same notification's place.
    platform.notify("Snapquit", "Your system will be shut down in 20 seconds.", [&] { ++cancels; });
    ASSERT_TRUE(waitFor([&] { return notified().size() == 2; }));
    // The server returns a nonzero replaced id unchanged, so this one id names both the first
    // notification and its replacement.
    const uint id = notified()[1][1].toUInt();
    EXPECT_NE(id, 0u) << "replaces the first";
    EXPECT_EQ(notified()[1][4], "Your system will be shut down in 20 seconds.");

    // The two signals to be ignored go first. Once the valid one has been counted, a wrong count
    // from the others shows up as more than 1.
    invoke(id + 1, "cancel"); // someone else's
    invoke(id, "default");
    invoke(id, "cancel");
    EXPECT_TRUE(waitFor([&] { return cancels == 1; }));
    // Gives a surplus signal the chance to be delivered before the count is checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(cancels, 1);

    platform.withdrawNotification();
    ASSERT_TRUE(waitFor([&] { return server_->calls("CloseNotification").size() == 1; }));
    EXPECT_EQ(server_->calls("CloseNotification")[0][0].toUInt(), id);
    invoke(id, "cancel");
    QCoreApplication::processEvents();
    EXPECT_EQ(cancels, 1) << "withdrawn, its Cancel does nothing";
}

TEST_F(LinuxNotifier, WithoutAServerNothingHappens) {
    // The bus keeps running, but nobody owns the notification name any more.
    server_.reset();
    LinuxPlatform platform;
    bool cancelled = false;
    platform.notify("Snapquit", "Your system will be shut down at 22:00.",
                    [&] { cancelled = true; });
    platform.withdrawNotification();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cancelled);
}

} // namespace
} // namespace sq
