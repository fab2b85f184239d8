// Where the check of an armed command is aimed: at the start of the armed minute by the clock,
// and afresh at every blink, so that a clock set forward or back, or a resume from suspend,
// finds the minute as a check every 45 ms would.
#include "tests/timed/timedfixture.h"

#include <QTest>

namespace sq {
namespace {

constexpr double hms(int hour, int minute, double second = 0) {
    return hour * 3600.0 + minute * 60.0 + second;
}

using TimedAim = TimedFixture;

int aimedMs() {
    return form3().ShutdownTimer.interval();
}

struct ArmCase {
    double clock; // when Save arms
    const char* hr;
    const char* min;
    int aimMs; // ShutdownTimer's interval afterwards
    const char* what;
};

const ArmCase kArmCases[] = {
    {hms(21, 59, 30), "22", "00", 30'000, "half a minute before"},
    {hms(21, 59, 59.999), "22", "00", 1, "a millisecond before"},
    {hms(21, 0, 0.25), "22", "00", 3'599'750, "a reading between seconds"},
    {hms(22, 0, 0), "22", "00", 45, "at the minute's start: the first check"},
    {hms(22, 0, 59.9), "22", "00", 45, "at the minute's last moment"},
    {hms(22, 1, 0), "22", "00", 86'340'000, "the minute just gone: tomorrow's"},
    {hms(23, 59, 30), "0", "00", 30'000, "midnight, across the day's end"},
    {hms(12, 0, 0), "11", "75", 900'000, "a minute of 75 adds to the hour"},
    {hms(12, 0, 0), "24", "00", 86'400'000, "a time that never comes: a day at a time"},
};

class ArmingAims : public TimedFixture, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(ArmingAims, TheCheckAtTheStartOfTheArmedMinute) {
    const ArmCase& c = GetParam();
    p.clock = c.clock;
    arm(c.hr, c.min);
    const QTimer& t = form3().ShutdownTimer;
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isSingleShot()) << "it stays active: that is the armed state";
    EXPECT_EQ(t.interval(), c.aimMs);
    // A coarse timer may be late by a twentieth of its interval: minutes, a day ahead.
    EXPECT_EQ(t.timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(form3().IconTimer.isActive());
    EXPECT_EQ(form3().IconTimer.interval(), 1000);
    EXPECT_EQ(OpenDeath(), nullptr) << "arming fires nothing by itself";
}

INSTANTIATE_TEST_SUITE_P(Cases, ArmingAims, ::testing::ValuesIn(kArmCases));

TEST_F(TimedAim, ACheckJustBeforeTheMinuteAimsAgainAndTheMinuteFires) {
    p.clock = hms(21, 59, 30);
    arm("22", "00");
    // The timer's clock and the time of day drift apart a little: it may come a bit early.
    EXPECT_FALSE(checkAt(hms(21, 59, 59.998)));
    EXPECT_EQ(aimedMs(), 2);
    EXPECT_TRUE(form3().ShutdownTimer.isActive());
    EXPECT_EQ(OpenDeath(), nullptr);
    EXPECT_FALSE(checkAt(hms(22, 0, 0)));
    EXPECT_NE(OpenDeath(), nullptr);
    EXPECT_FALSE(form3().ShutdownTimer.isActive());
    EXPECT_FALSE(form3().IconTimer.isActive());
}

struct ClockCase {
    double clock; // what the clock reads at the next blink
    int aimMs;
    bool fires; // at a check at that reading
    const char* what;
};

const ClockCase kClockCases[] = {
    {hms(22, 0, 10), 45, true, "set forward into the minute, or resumed inside it"},
    {hms(21, 59, 50), 10'000, false, "set forward to just before it, or resumed before it"},
    {hms(22, 5, 0), 86'100'000, false, "set forward past it: missed, as by the 45 ms check"},
    {hms(20, 0, 0), 7'200'000, false, "set back two hours"},
    {hms(21, 0, 0.25), 3'599'750, false, "a quarter-second step from time sync"},
};

class ClockChanges : public TimedFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockChanges, TheNextBlinkAimsTheCheckAgain) {
    const ClockCase& c = GetParam();
    p.clock = hms(21, 0);
    arm("22", "00");
    ASSERT_EQ(aimedMs(), 3'600'000);
    p.clock = c.clock;
    IconTimer_Timer();
    EXPECT_EQ(p.shownIcon, watch) << "the blink goes on as before";
    EXPECT_EQ(aimedMs(), c.aimMs);
    EXPECT_FALSE(checkAt(c.clock));
    EXPECT_EQ(OpenDeath() != nullptr, c.fires);
    EXPECT_EQ(form3().ShutdownTimer.isActive(), !c.fires);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockChanges, ::testing::ValuesIn(kClockCases));

TEST_F(TimedAim, SetBackAfterTheMinuteItFiresTheNextTimeTheMinuteComes) {
    p.clock = hms(22, 5);
    arm("22", "00");
    EXPECT_EQ(aimedMs(), 86'100'000);
    p.clock = hms(21, 59, 58);
    IconTimer_Timer();
    EXPECT_EQ(aimedMs(), 2'000);
    EXPECT_FALSE(checkAt(hms(22, 0, 0.001)));
    EXPECT_NE(OpenDeath(), nullptr);
}

// Real timers from here: the aimed check alone brings the minute, with no blink to help.
TEST_F(TimedAim, TheAimedCheckFiresOnItsOwn) {
    ConnectTimedCommand();
    p.clock = hms(21, 59, 59.95);
    arm("22", "00");
    ASSERT_EQ(aimedMs(), 50);
    form3().IconTimer.stop();
    p.clock = hms(22, 0, 0.001);
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenDeath() != nullptr; }, 5000));
    EXPECT_FALSE(form3().ShutdownTimer.isActive());
    EXPECT_EQ(p.shownIcon, normal);
}

} // namespace
} // namespace sq
