// Logging off: which session manager each desktop gets, and the calls made on private buses
// served by python-dbusmock.
#include "platform/linux/linuxplatform.h"
#include "platform/session/logoff.h"

#include "tests/platform/dbusmock.h"
#include "tests/platform/helpers.h"

#include <gtest/gtest.h>

#include <memory>

namespace sq {
namespace {

// Keeps the order of the candidates, so comparing the lists checks which manager is asked first as
// well as which ones are named.
QStringList services(const QList<SessionManagerCall>& calls) {
    QStringList out;
    for (const SessionManagerCall& c : calls)
        out << c.service;
    return out;
}

// The desktop name is a colon-separated list and its case does not matter: "ubuntu:GNOME" finds
// GNOME by its second part, and "kde" gives what "KDE" gives. MATE and Cinnamon keep the GNOME
// name as a second choice after their own. An empty or unknown name such as "i3" rules nothing
// out, so every manager is a candidate.
TEST(LinuxLogOffChooser, DesktopNamesGiveTheirSessionManager) {
    const QStringList gnome{"org.gnome.SessionManager"};
    const QStringList everyone{"org.gnome.SessionManager",   "org.kde.Shutdown",
                               "org.kde.ksmserver",          "org.xfce.SessionManager",
                               "org.lxqt.session",           "org.mate.SessionManager",
                               "org.cinnamon.SessionManager"};
    const struct {
        const char* desktop;
        QStringList services;
    } cases[] = {
        {"GNOME", gnome},
        {"ubuntu:GNOME", gnome},
        {"Budgie:GNOME", gnome},
        {"KDE", {"org.kde.Shutdown", "org.kde.ksmserver"}},
        {"kde", {"org.kde.Shutdown", "org.kde.ksmserver"}},
        {"XFCE", {"org.xfce.SessionManager"}},
        {"LXQt", {"org.lxqt.session"}},
        {"MATE", {"org.mate.SessionManager", "org.gnome.SessionManager"}},
        {"X-Cinnamon", {"org.cinnamon.SessionManager", "org.gnome.SessionManager"}},
        {"", everyone},
        {"i3", everyone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        EXPECT_EQ(services(SessionManagerCandidates(QString::fromUtf8(c.desktop))), c.services);
    }
}

// In a logind path, a character that may not stand there is written as an underscore and two hex
// digits: "_31" is byte 0x31, the digit 1. "c2" needs no decoding, and "_3" is one digit short of
// an escape, so both come back unchanged.
TEST(LinuxLogOffChooser, SessionIdsFromLogindPaths) {
    EXPECT_EQ(SessionIdFromPath("/org/freedesktop/login1/session/_31"), "1");
    EXPECT_EQ(SessionIdFromPath("/org/freedesktop/login1/session/c2"), "c2");
    EXPECT_EQ(SessionIdFromPath("/org/freedesktop/login1/session/_3"), "_3");
}

// Log off against session managers on the test's own session bus, logind behind them.
class LinuxLogOff : public test::LogindBuses {
protected:
    // The fixture owns the mock through a pointer, so the reference stays valid when mocks_ grows.
    // Callers still have to check started().
    test::MockService& sessionManager(const QString& service, const QString& path,
                                      const QString& interface) {
        mocks_.push_back(std::make_unique<test::MockService>(session_, service, path, interface));
        return *mocks_.back();
    }

    // The desktop is set before the platform is made, and each call makes a new one, so no case
    // sees what an earlier platform found out.
    bool logOff(const QString& desktop) {
        env_.set("XDG_CURRENT_DESKTOP", desktop);
        return LinuxPlatform().exitWindows(EWX_LOGOFF, 0);
    }

    std::vector<std::unique_ptr<test::MockService>> mocks_;
};

// The first field picks the candidates, the next three say where the mock sits on the bus, and the
// last three give the call expected there, with args holding the D-Bus types as well as the
// values.
struct ManagerCase {
    QString desktop, service, path, interface, method, signature;
    QVariantList args;
};

// GNOME and the desktops grown from it: Logout(1), 1 being "no confirmation".
ManagerCase gnomeLike(const QString& desktop, const QString& name) {
    // With "mate" this gives org.mate.SessionManager at /org/mate/SessionManager, and the
    // interface repeats the service name.
    const QString service = "org." + name + ".SessionManager";
    // The signature "u" is an unsigned 32-bit number. A plain 1 would be an int and fail the type
    // comparison in the test below.
    return {desktop,  service, "/org/" + name + "/SessionManager", service,
            "Logout", "u",     {QVariant::fromValue(uint(1))}};
}

// One manager at a time is on the bus, so a case can name a later candidate: org.kde.ksmserver is
// reached because org.kde.Shutdown is absent.
TEST_F(LinuxLogOff, AsksTheDesktopsSessionManagerWithoutConfirmation) {
    // clang-format off
    const ManagerCase cases[] = {
        gnomeLike("GNOME", "gnome"),
        gnomeLike("ubuntu:GNOME", "gnome"),
        {"KDE", "org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", "", {}},
        {"KDE", "org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", "logout", "iii", {0, 0, 0}},
        {"XFCE", "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
         "Logout", "bb", {false, true}},
        {"LXQt", "org.lxqt.session", "/LXQtSession", "org.lxqt.session", "logout", "", {}},
        gnomeLike("MATE", "mate"),
        gnomeLike("MATE", "gnome"), // older MATE answers on the GNOME name
        gnomeLike("X-Cinnamon", "cinnamon"),
        // No desktop named: whatever session manager is on the bus.
        {"", "org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
         "Logout", "bb", {false, true}},
    };
    // clang-format on
    for (const ManagerCase& c : cases) {
        // The desktop alone would not tell the two KDE cases or the two MATE cases apart.
        SCOPED_TRACE(qPrintable(c.desktop + " " + c.service));
        // Lives for one pass of the loop, so the next case does not find this manager still there.
        auto mock = std::make_unique<test::MockService>(session_, c.service, c.path, c.interface);
        ASSERT_TRUE(mock->started());
        // An empty interface name stands for the main one, the interface the mock was made with.
        ASSERT_TRUE(mock->addMethod(QString(), c.method, c.signature));
        EXPECT_TRUE(logOff(c.desktop));
        const auto calls = mock->calls(c.method);
        // Must stop the test on failure, because calls[0] is read next; the size check after it
        // guards the argument index in the same way.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].size(), c.args.size());
        for (qsizetype i = 0; i < c.args.size(); ++i) {
            // QVariant compares numbers by value across types, so int 1 equals uint 1. The type
            // needs its own check.
            EXPECT_EQ(calls[0][i].metaType(), c.args[i].metaType()) << "argument " << i;
            EXPECT_EQ(calls[0][i], c.args[i]) << "argument " << i;
        }
        // logind_ is shared by all the cases, so this also covers the passes before it.
        EXPECT_TRUE(logind_->calls("TerminateSession").empty());
    }
}

TEST_F(LinuxLogOff, LogindEndsOurSessionWhenNoSessionManagerIsThere) {
    ASSERT_TRUE(logind_->mockCall("AddSession", {"c2", "seat0", uint(1000), "user", true}));
    // The object path returned here is the only place the id "c2" can be learned from.
    ASSERT_TRUE(logind_->addMethod("org.freedesktop.login1.Manager", "GetSession", "s", "o",
                                   "ret = '/org/freedesktop/login1/session/c2'"));
    // GNOME has a single candidate and no mock was started for it, so the request moves on to
    // logind.
    EXPECT_TRUE(logOff("GNOME"));
    const auto calls = logind_->calls("TerminateSession");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], QVariantList{"c2"});
    // "auto" leaves it to logind to work out which session the caller belongs to.
    EXPECT_EQ(logind_->calls("GetSession").at(0), QVariantList{"auto"});
}

TEST_F(LinuxLogOff, LogindFallsBackToTheSessionIdOfTheEnvironment) {
    // This mock has no GetSessionByPID either: both questions fail.
    ASSERT_TRUE(logind_->addRefusingMethod("org.freedesktop.login1.Manager", "GetSession", "s"));
    // "i3" makes every manager a candidate, yet none is on the bus, so logind's turn comes.
    EXPECT_TRUE(logOff("i3"));
    const auto calls = logind_->calls("TerminateSession");
    ASSERT_EQ(calls.size(), 1u);
    // Neither question returned a path to decode, so this id comes from the environment.
    EXPECT_EQ(calls[0], QVariantList{"7"});
}

TEST_F(LinuxLogOff, ARefusalIsReportedAndNothingElseIsTried) {
    test::MockService& gnome = sessionManager(
        "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager");
    ASSERT_TRUE(gnome.started());
    // The manager is present and answers with an error, which is a different case from a manager
    // that is absent.
    ASSERT_TRUE(gnome.addRefusingMethod(QString(), "Logout", "u"));
    EXPECT_FALSE(logOff("GNOME"));
    // The refused call is recorded too, and exactly one means that it was not repeated.
    EXPECT_EQ(gnome.calls("Logout").size(), 1u);
    EXPECT_TRUE(logind_->calls("TerminateSession").empty())
        << "a refusal must not turn into logind";
}

TEST_F(LinuxLogOff, ARefusalOfLogindIsReported) {
    ASSERT_TRUE(logind_->addMethod("org.freedesktop.login1.Manager", "GetSession", "s", "o",
                                   "ret = '/org/freedesktop/login1/session/_31'"));
    ASSERT_TRUE(
        logind_->addRefusingMethod("org.freedesktop.login1.Manager", "TerminateSession", "s"));
    EXPECT_FALSE(logOff(""));
    const auto calls = logind_->calls("TerminateSession");
    ASSERT_EQ(calls.size(), 1u);
    // The path wins over the environment: "_31" decodes to 1, where the fallback test above ends
    // session 7.
    EXPECT_EQ(calls[0], QVariantList{"1"}) << "the id decoded from the session's path";
}

TEST(LinuxLogOffNoBus, NoBusIsAFailure) {
    // Both addresses name a socket that does not exist, so the test cannot reach the real desktop
    // and log its user off. The session id is set so that a missing id is not what makes the call
    // fail.
    test::ScopedEnv env{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
                        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus"},
                        {"XDG_SESSION_ID", "7"}};
    EXPECT_FALSE(LinuxPlatform().exitWindows(EWX_LOGOFF, 0));
    EXPECT_FALSE(LinuxPlatform().exitWindows(1, 0)) << "shutting down is not ours to do";
}

} // namespace
} // namespace sq
