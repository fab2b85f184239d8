// Suspend, hibernate and lock against python-dbusmock's logind on a private system bus, and
// the desktop's screen saver on a private session bus.
#include "platform/linux/linuxplatform.h"
#include "platform/session/pause.h"

#include "tests/platform/dbusmock.h"
#include "tests/platform/helpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace sq {
namespace {

class LinuxPause : public test::LogindBuses {
protected:
    // The platform's request, and its answer once the event loop has brought it.
    std::optional<QString> pause(Pause what) {
        // Three results are told apart: no value means no answer within 20 seconds, an empty
        // string means the request was accepted, and text is the reason for a refusal.
        std::optional<QString> answer;
        // The platform is a temporary and is gone after this statement, so the answer has to
        // arrive without it.
        LinuxPlatform().pause(what, [&answer](const QString& refusal) { answer = refusal; });
        const QDeadlineTimer deadline(20000);
        while (!answer && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return answer;
    }

    // For "na" the method's Python body becomes ret = 'na', so the answer must not contain a
    // quote. Calling this again for the same method changes the answer.
    bool setCan(const char* method, const char* answer) {
        return logind_->addMethod("org.freedesktop.login1.Manager", method, "", "s",
                                  QStringLiteral("ret = '%1'").arg(answer));
    }
};

TEST_F(LinuxPause, SuspendAndHibernateAskLogindInteractively) {
    const struct {
        Pause what;
        const char* method;
    } cases[] = {{Pause::Suspend, "Suspend"}, {Pause::Hibernate, "Hibernate"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // An empty string means available. QString treats null and empty as equal, so either
        // passes.
        EXPECT_EQ(LinuxPlatform().pauseUnavailable(c.what), QString()) << "logind says yes";
        // An optional without a value never equals a string, so a timeout fails here too.
        EXPECT_EQ(pause(c.what), QString());
        const auto calls = logind_->calls(c.method);
        ASSERT_EQ(calls.size(), 1u);
        // True is logind's interactive flag, which lets polkit ask the user for a password.
        EXPECT_EQ(calls[0], QVariantList{true});
    }
}

TEST_F(LinuxPause, NaAndNoAreSaidBeforeAnyRequest) {
    ASSERT_TRUE(setCan("CanSuspend", "na"));
    ASSERT_TRUE(setCan("CanHibernate", "no"));
    EXPECT_EQ(LinuxPlatform().pauseUnavailable(Pause::Suspend),
              "This computer cannot suspend: the system says suspend is not available here");
    EXPECT_EQ(LinuxPlatform().pauseUnavailable(Pause::Hibernate),
              "You are not allowed to hibernate this computer: the system's policy says no");
    // Replaces the "na" set above. A challenge counts as available, because permission can still
    // be given when the request is made.
    ASSERT_TRUE(setCan("CanSuspend", "challenge"));
    EXPECT_EQ(LinuxPlatform().pauseUnavailable(Pause::Suspend), QString()) << "polkit asks";
    // Locking does not depend on the two answers set here.
    EXPECT_EQ(LinuxPlatform().pauseUnavailable(Pause::Lock), QString());
    // Asking whether a pause is possible must not start one.
    EXPECT_TRUE(logind_->calls("Suspend").empty());
    EXPECT_TRUE(logind_->calls("Hibernate").empty());
}

TEST_F(LinuxPause, ARefusalComesBackInPlainWords) {
    ASSERT_TRUE(logind_->addRefusingMethod("org.freedesktop.login1.Manager", "Suspend", "b"));
    const std::optional<QString> answer = pause(Pause::Suspend);
    // Stops the test before an optional without a value is dereferenced.
    ASSERT_TRUE(answer);
    // Only the fixed beginning is compared; the rest of the message is left open.
    EXPECT_TRUE(answer->startsWith("The system's login manager (logind) refused: "))
        << answer->toStdString();
}

TEST_F(LinuxPause, LockLocksOurOwnLogindSession) {
    ASSERT_TRUE(logind_->mockCall("AddSession", {"c2", "seat0", uint(1000), "user", true}));
    ASSERT_TRUE(logind_->addMethod("org.freedesktop.login1.Manager", "GetSession", "s", "o",
                                   "ret = '/org/freedesktop/login1/session/c2'"));
    EXPECT_EQ(pause(Pause::Lock), QString());
    const auto calls = logind_->calls("LockSession");
    ASSERT_EQ(calls.size(), 1u);
    // The id is taken from the end of the path that GetSession returned.
    EXPECT_EQ(calls[0], QVariantList{"c2"});
}

TEST_F(LinuxPause, WithoutLogindTheDesktopsScreenSaverLocks) {
    // With logind gone, the lock request has to turn to the session bus.
    logind_.reset();
    test::MockService saver(session_, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                            "org.freedesktop.ScreenSaver");
    ASSERT_TRUE(saver.started());
    ASSERT_TRUE(saver.addMethod(QString(), "Lock", ""));
    EXPECT_EQ(pause(Pause::Lock), QString());
    EXPECT_EQ(saver.calls("Lock").size(), 1u);
}

TEST_F(LinuxPause, WithNeitherTheLockIsRefused) {
    logind_.reset();
    const std::optional<QString> answer = pause(Pause::Lock);
    ASSERT_TRUE(answer);
    // With both ways closed, the reason given is that of the last one tried, the screen saver.
    EXPECT_EQ(*answer, "The desktop's screen saver is not running");
}

} // namespace
} // namespace sq
