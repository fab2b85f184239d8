// Probing a bus with a deadline: a bus that takes the connection and stays silent must not
// hold anything up, at start-up or when logging off.
#include "platform/linux/linuxplatform.h"
#include "platform/session/busprobe.h"
#include "platform/session/logoff.h"

#include "tests/platform/dbusmock.h"
#include "tests/platform/helpers.h"
#include "tests/platform/silentbus.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sq {
namespace {

// Turns an answer into a word so that a failed comparison reads clearly. The switch has no
// default, which lets the compiler warn about an enumerator left out; "?" covers a value outside
// the enumeration.
const char* name(BusAnswer a) {
    switch (a) {
    case BusAnswer::Answers:
        return "answers";
    case BusAnswer::Silent:
        return "silent";
    case BusAnswer::Unreachable:
        return "unreachable";
    case BusAnswer::Unknown:
        return "unknown";
    }
    return "?";
}

// One bus is real and one takes connections but says nothing. The rows separate three failures:
// Silent when a connection is taken and no reply comes, Unreachable when nothing takes it, and
// Unknown for address kinds such as "autolaunch:" that get no verdict.
TEST(LinuxBusProbe, TellsABusThatAnswersFromOneThatDoesNot) {
    test::PrivateBus bus;
    test::SilentBus silent;
    ASSERT_TRUE(bus.started() && silent.started());
    const struct {
        QString address;
        BusAnswer answer;
    } cases[] = {
        {bus.address(), BusAnswer::Answers},
        {silent.address(), BusAnswer::Silent},
        {"unix:path=/nonexistent/bus", BusAnswer::Unreachable},
        {"unix:path=/dev/null", BusAnswer::Unreachable},
        {"", BusAnswer::Unreachable},
        // Like libdbus: the first entry that takes the connection decides.
        {"unix:path=/nonexistent/bus;" + bus.address(), BusAnswer::Answers},
        {"unix:path=/nonexistent/bus;" + silent.address(), BusAnswer::Silent},
        {silent.address() + ";" + bus.address(), BusAnswer::Silent},
        {"autolaunch:", BusAnswer::Unknown},
        {"unixexec:path=/bin/false", BusAnswer::Unknown},
        {"tcp:host=127.0.0.1,port=1", BusAnswer::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.address));
        // The 2000 milliseconds bound each probe, so a silent row may use up all of that time
        // while the others can finish early.
        EXPECT_STREQ(name(ProbeBus(c.address, 2000)), name(c.answer));
    }
}

// D-Bus addresses may write a byte as a percent sign and two hex digits, so the probe has to
// decode the path before connecting.
TEST(LinuxBusProbe, AnEscapedPathIsTheFileItNames) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.started());
    QString escaped = bus.address();
    escaped.replace(QLatin1String("/"), QLatin1String("%2f"));
    escaped.replace(QLatin1String("unix:path%3d"), QLatin1String("unix:path="));
    // Puts back just the leading slash: "unix:path=/tmp/bus" has become "unix:path=%2ftmp%2fbus"
    // and now reads "unix:path=/tmp%2fbus".
    escaped.replace(QLatin1String("unix:path=%2f"), QLatin1String("unix:path=/"));
    EXPECT_STREQ(name(ProbeBus(escaped, 2000)), name(BusAnswer::Answers)) << qPrintable(escaped);
}

class LinuxSilentSessionBus : public ::testing::Test {
protected:
    // The threadsafe style starts the test program afresh for the child instead of going on from a
    // bare fork, which matters in a process that may already have threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// In a copy of the test program: the decision stays for the rest of the process.
TEST_F(LinuxSilentSessionBus, IsLeftAloneAndTheProgramsWeStartStillGetIt) {
    // The child runs this test body again up to the exit check, so it has a silent bus and an
    // environment of its own, and the addresses compared there are the child's.
    test::SilentBus silent;
    ASSERT_TRUE(silent.started());
    test::ScopedEnv env{{"DBUS_SESSION_BUS_ADDRESS", silent.address()}};
    // The child exits with 0 only if three things hold: the bus was reported as not answering,
    // this process's address now fails as Unreachable, and programs it starts would still get the
    // original address. Anything else exits with 3. The message on standard error must match as
    // well.
    EXPECT_EXIT(
        {
            const bool answered = KeepOffSilentSessionBus(1000);
            const QString now = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
            const QString child =
                ChildEnvironment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            const bool fast = ProbeBus(now, 60000) == BusAnswer::Unreachable;
            std::exit(!answered && fast && child == silent.address() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "the session bus .* does not answer; going on without it");
}

// Nothing changes for a bus that answers, so this one runs in the test program itself.
TEST(LinuxAnsweringSessionBus, IsKept) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.started());
    test::ScopedEnv env{{"DBUS_SESSION_BUS_ADDRESS", bus.address()}};
    // The long limit is only a ceiling: a bus that answers ends the wait early, and a slow machine
    // does not turn it into a silent one.
    EXPECT_TRUE(KeepOffSilentSessionBus(60000));
    EXPECT_EQ(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    EXPECT_EQ(ChildEnvironment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")), bus.address());
}

// Silent buses and services that never answer end a log off as a refusal, never a hang.
TEST(LinuxLogOffDeadline, SilentBusesAreARefusal) {
    test::SilentBus session;
    test::SilentBus system;
    ASSERT_TRUE(session.started() && system.started());
    // Each row has at least one silent bus; the other is silent too or cannot be reached, so
    // neither bus alone may hold up the log off.
    const struct {
        QString session, system;
    } cases[] = {
        {session.address(), system.address()},
        {session.address(), "unix:path=/nonexistent/bus"},
        {"unix:path=/nonexistent/bus", system.address()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.session + " " + c.system));
        // Set anew for each row and undone at the end of it. The session id is given so that a
        // missing one cannot be the reason for the refusal.
        test::ScopedEnv env{{"DBUS_SESSION_BUS_ADDRESS", c.session},
                            {"DBUS_SYSTEM_BUS_ADDRESS", c.system},
                            {"XDG_SESSION_ID", "7"}};
        // No time is measured here: a log off that hung would show as a test that does not finish.
        EXPECT_FALSE(LinuxPlatform().exitWindows(EWX_LOGOFF, 0));
    }
}

class LinuxLogOffHanging : public ::testing::Test {
protected:
    // The system bus must be up before the logind mock can take its name there, hence the check
    // between the two.
    void SetUp() override {
        ASSERT_TRUE(session_.started() && system_.started()) << "dbus-daemon did not start";
        logind_ = std::make_unique<test::MockService>(system_, "org.freedesktop.login1",
                                                      "/org/freedesktop/login1",
                                                      "org.freedesktop.login1.Manager", "logind");
        ASSERT_TRUE(logind_->started());
    }
    // Qt keeps connections by name for the whole process, so both are dropped after the call. The
    // next call then makes fresh ones under the same names and does not get old ones back.
    bool logOff(const QString& desktop) {
        const QDBusConnection s = QDBusConnection::connectToBus(session_.address(), "hang-s");
        const QDBusConnection y = QDBusConnection::connectToBus(system_.address(), "hang-y");
        const bool done = LogOff(s, y, desktop, QStringLiteral("7"), kCallMs);
        QDBusConnection::disconnectFromBus("hang-s");
        QDBusConnection::disconnectFromBus("hang-y");
        return done;
    }
    // A service busy for longer than a log-off call may wait.
    static constexpr int kCallMs = 1000;
    // Python that the mock runs as the method's body. It sleeps 4 seconds against a call limit of
    // 1 second, so the caller has given up before any reply comes.
    static QString hang() { return QStringLiteral("__import__('time').sleep(4)"); }

    // The buses are declared before the mock because members are destroyed in reverse order: the
    // mock goes first, while its bus is still running.
    test::PrivateBus session_;
    test::PrivateBus system_;
    std::unique_ptr<test::MockService> logind_;
};

TEST_F(LinuxLogOffHanging, ASessionManagerThatNeverAnswersIsARefusal) {
    test::MockService gnome(session_, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                            "org.gnome.SessionManager");
    ASSERT_TRUE(gnome.started());
    ASSERT_TRUE(gnome.addMethod(QString(), "Logout", "u", QString(), hang()));
    EXPECT_FALSE(logOff("GNOME"));
    // The logind mock is running and records its calls, so an empty list shows that the log off
    // stopped at the session manager.
    EXPECT_TRUE(logind_->calls("TerminateSession").empty())
        << "a refusal must not turn into logind";
}

// Each row makes one step of the logind path hang: first looking up the session, then ending it.
TEST_F(LinuxLogOffHanging, LogindThatNeverAnswersIsARefusal) {
    const struct {
        const char* method;
        const char* signature;
        const char* out;
    } cases[] = {
        {"GetSession", "s", "o"},
        {"TerminateSession", "s", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        logind_.reset(); // the bus name is free before the next mock takes it
        // A new mock for each row drops the hanging method and the recorded calls of the row
        // before.
        logind_ = std::make_unique<test::MockService>(system_, "org.freedesktop.login1",
                                                      "/org/freedesktop/login1",
                                                      "org.freedesktop.login1.Manager", "logind");
        ASSERT_TRUE(logind_->started());
        ASSERT_TRUE(logind_->addMethod("org.freedesktop.login1.Manager", c.method, c.signature,
                                       c.out, hang()));
        // No session manager is set up on the session bus in this test, so the log off has to go
        // through logind.
        EXPECT_FALSE(logOff("i3"));
        // Checked for this row only: in the other row TerminateSession is itself the call that
        // hangs, so it is expected among the calls.
        if (QLatin1String(c.method) == QLatin1String("GetSession")) {
            EXPECT_TRUE(logind_->calls("TerminateSession").empty())
                << "nothing more is asked of a service that hangs";
        }
    }
}

} // namespace
} // namespace sq
