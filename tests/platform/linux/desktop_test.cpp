// The clock, the screen, the pointer, window stacking, the Shift key and the end of the process.
#include "platform/linux/linuxplatform.h"

#include "tests/platform/helpers.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace sq {
namespace {

TEST(LinuxDesktop, ClockIsLocalTimeWithFractions) {
    LinuxPlatform p;
    // The minute may turn between the calls: accept the reading of either side.
    const auto before = p.hourMinute();
    const double seconds = p.secondsAfterMidnight();
    const auto after = p.hourMinute();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
    const int minute = static_cast<int>(seconds) / 60;
    const int b = before.first * 60 + before.second;
    const int a = after.first * 60 + after.second;
    EXPECT_TRUE(minute == b || minute == a) << seconds << " " << b << " " << a;
    EXPECT_GE(before.first, 0);
    EXPECT_LT(before.first, 24);
    EXPECT_GE(before.second, 0);
    EXPECT_LT(before.second, 60);
}

// Shared-memory pictures would cost a round trip to the X server at each blink of the tray icon.
TEST(LinuxDesktop, PrepareApplicationTurnsSharedMemoryPicturesOffUnlessTheUserSaid) {
    const QByteArray saved = qgetenv("QT_XCB_NO_MITSHM");
    const bool wasSet = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    for (const char* preset : {static_cast<const char*>(nullptr), "0"}) {
        if (preset)
            qputenv("QT_XCB_NO_MITSHM", preset);
        else
            qunsetenv("QT_XCB_NO_MITSHM");
        PrepareApplication();
        EXPECT_TRUE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
        EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), preset ? QByteArray(preset) : QByteArray("1"));
    }
    if (wasSet)
        qputenv("QT_XCB_NO_MITSHM", saved);
    else
        qunsetenv("QT_XCB_NO_MITSHM");
}

TEST(LinuxDesktop, ScreenSizeIsThePrimaryScreens) {
    LinuxPlatform p;
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(p.screenSize(), QGuiApplication::primaryScreen()->size());
    EXPECT_FALSE(p.screenSize().isEmpty());
}

TEST(LinuxDesktop, BusyIsAStateThatNeverRestoresOthersCursors) {
    LinuxPlatform p;
    QApplication::setOverrideCursor(Qt::CrossCursor); // someone else's
    p.setBusy(true);
    p.setBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    p.setBusy(false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr) << "one restore for one override";
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    p.setBusy(false);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(LinuxDesktop, TopmostKeepsTheWindowAsItWas) {
    LinuxPlatform p;
    QWidget shown, hidden;
    shown.show();
    p.setTopmost(&shown, true);
    p.setTopmost(&hidden, true);
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.isVisible());
    p.setTopmost(&shown, false);
    EXPECT_FALSE(shown.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.isVisible());
    p.setTopmost(nullptr, true); // no window: nothing to do
}

TEST(LinuxDesktop, ShiftIsUpWithoutAKeyboardAndOtherKeysAreNotAsked) {
    LinuxPlatform p;
    EXPECT_FALSE(p.keyDown(VK_SHIFT));
    EXPECT_FALSE(p.keyDown(17));
}

// Death tests run the statement in a fresh copy of this test program.
class LinuxEnd : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LinuxEnd, EndProcessFlushesAndExitsAtOnce) {
    EXPECT_EXIT(
        {
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer); // held back unless flushed
            std::fputs("pending output", stderr);
            LinuxPlatform().endProcess();
        },
        ::testing::ExitedWithCode(0), "pending output");
}

TEST_F(LinuxEnd, SignalsEndTheProgramOnTheEventLoop) {
    EXPECT_EXIT(
        {
            InstallEndOnSignal([] { LinuxPlatform().endProcess(); });
            std::raise(SIGTERM);
            test::WaitUntil([] { return false; });
            std::_Exit(3); // the signal did not end it
        },
        ::testing::ExitedWithCode(0), "");
}

// The UI thread stuck in a call that never returns (a silent service, a lock): the watchdog
// armed by the signal ends the program all the same, with the loop's status.
TEST_F(LinuxEnd, SignalsEndTheProgramWhileTheUIThreadIsBlocked) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                InstallEndOnSignal([] { LinuxPlatform().endProcess(); });
                int never[2];
                if (::pipe(never) != 0)
                    std::_Exit(4);
                std::thread([sig] { ::kill(::getpid(), sig); }).detach();
                char byte;
                [[maybe_unused]] const ssize_t n = ::read(never[0], &byte, 1);
                std::_Exit(3); // the read came back: the signal did not end the program
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(LinuxEndOnSignal, BothSignalsCallTheEndFunctionFromTheLoop) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        int ended = 0;
        // A long watchdog: a busy machine must not end this test program before the loop runs.
        InstallEndOnSignal([&ended] { ++ended; }, 600000);
        std::raise(sig);
        EXPECT_EQ(ended, 0) << "never from inside the signal handler";
        EXPECT_TRUE(test::WaitUntil([&] { return ended == 1; }));
        InstallEndOnSignal(nullptr);
    }
}

} // namespace
} // namespace sq
