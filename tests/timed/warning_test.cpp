// The desktop's warning of the timed command: five minutes before (or at arming when sooner),
// again when the countdown starts, and its Cancel doing what the countdown's Cancel does.
#include "tests/timed/timedfixture.h"

#include "commands/commands.h"

namespace sq {
namespace {

using TimedWarning = TimedFixture;

// The notifications shown so far: body and the clock reading at the time.
std::vector<std::pair<QString, double>> shown(const TestPlatform& p) {
    std::vector<std::pair<QString, double>> out;
    // Each notify call carries the body as argument 1 and the clock reading as argument 2. The
    // reading is stored as text, so it is turned back into seconds since midnight here.
    for (const auto& c : p.named("notify"))
        out.emplace_back(c.args[1], c.args[2].toDouble());
    return out;
}

// Nothing clears the record of calls along the way, so the count of notifications climbs from 0 to
// 1 to 2 as the command passes through its stages.
TEST_F(TimedWarning, ComesFiveMinutesBeforeThenAgainWhenTheCountdownStarts) {
    // Placed in the folder where companionStarts looks, under the name it filters on, before the
    // count can end and start it.
    WriteRecordingStub(p.programFolder(), "sq5dll");
    p.clock = at(21, 50);
    arm("22", "00");
    // Each blink looks at the clock; the warning comes with the first one inside five minutes.
    for (double t = at(21, 50); t < at(21, 55); t += 7) {
        p.clock = t;
        IconTimer_Timer();
    }
    // The 300 seconds in steps of 7 end at 294, so the last blink above looked at 21:54:54, six
    // seconds short of the mark.
    EXPECT_TRUE(shown(p).empty()) << "no warning before 21:55";
    p.clock = at(21, 55, 0.5);
    IconTimer_Timer();
    // A second blink inside the five minutes, to show that the warning is not repeated with each
    // one.
    p.clock = at(21, 57);
    IconTimer_Timer();
    ASSERT_EQ(shown(p).size(), 1u) << "once";
    EXPECT_EQ(shown(p)[0].first, "Your system will be shut down at 22:00.");
    EXPECT_EQ(shown(p)[0].second, at(21, 55, 0.5));
    EXPECT_EQ(p.notificationSummary, "Snapquit");

    // False means the program is still running after the check; the command waits for the
    // countdown window asserted next.
    EXPECT_FALSE(checkAt(at(22, 0)));
    ASSERT_NE(OpenDeath(), nullptr);
    OpenDeath()->Timer1_Timer(); // the count starts
    ASSERT_EQ(shown(p).size(), 2u);
    EXPECT_EQ(shown(p)[1].first, "Your system will be shut down in 20 seconds.");
    EXPECT_EQ(shown(p)[1].second, at(22, 0));
    // 21 seconds after the count began at 22:00, so the announced 20 are over and the next timer
    // call ends the program.
    p.clock = at(22, 0, 21);
    EXPECT_TRUE(ends([] { OpenDeath()->Timer1_Timer(); }));
    EXPECT_EQ(companionStarts(), QStringList{"/S"});
    EXPECT_FALSE(p.named("withdrawNotification").empty()) << "gone once the command runs";
}

TEST_F(TimedWarning, TheTrayHostHearsOfTheArmedCommandAndTheTipStays) {
    p.clock = at(8, 0);
    const QString tip = p.shownTip;
    arm("21", "30", false, 1);
    EXPECT_EQ(p.trayStatus, "Your system will be rebooted at 21:30.");
    EXPECT_EQ(p.shownTip, tip);
    EXPECT_FALSE(checkAt(at(21, 30)));
    EXPECT_EQ(p.trayStatus, "") << "fired";
    // Armed again after firing, so that the empty status below comes from the disarming and is not
    // left over from the shot before.
    arm("21", "45");
    form3().ui.TimeEnabled->setChecked(false);
    ArmTimedCommand();
    EXPECT_EQ(p.trayStatus, "") << "disarmed";
}

// At 09:58:10 a command for 09:59 has 50 seconds left. No blink and no check runs here, so the
// warning can come from the arming alone.
TEST_F(TimedWarning, ArmedWithLessThanFiveMinutesLeftWarnsAtOnce) {
    p.clock = at(9, 58, 10);
    arm("9", "59", false, 7);
    ASSERT_EQ(shown(p).size(), 1u);
    EXPECT_EQ(shown(p)[0].first, "Your screen will be locked at 09:59.");
}

TEST_F(TimedWarning, DisarmingOrAnsweringTakesTheWarningAway) {
    p.clock = at(9, 58);
    arm("10", "00", true);
    ASSERT_EQ(shown(p).size(), 1u);
    form3().ui.TimeEnabled->setChecked(false);
    ArmTimedCommand();
    EXPECT_TRUE(p.notificationSummary.isEmpty());

    arm("10", "00", true); // a question instead of a countdown
    ASSERT_EQ(shown(p).size(), 2u);
    EXPECT_FALSE(checkAt(at(10, 0)));
    EXPECT_TRUE(p.notificationSummary.isEmpty()) << "the question takes its place";
    // Still the two warnings from the two armings: a command that asks first sends no second
    // notification when its time comes.
    EXPECT_EQ(shown(p).size(), 2u);
}

TEST_F(TimedWarning, CancelDoesWhatTheCountdownsCancelDoes) {
    WriteRecordingStub(p.programFolder(), "snapquit");
    for (bool counting : {false, true}) {
        SCOPED_TRACE(counting ? "during the count" : "before it");
        // The starts of the first round would otherwise be counted in the second, where exactly
        // one is expected.
        p.calls.clear();
        p.clock = at(9, 56);
        arm("10", "00");
        if (counting) {
            EXPECT_FALSE(checkAt(at(10, 0)));
            ASSERT_NE(OpenDeath(), nullptr);
            OpenDeath()->Timer1_Timer();
        }
        ASSERT_TRUE(p.notificationCancel);
        EXPECT_TRUE(ends([&] { p.notificationCancel(); }));
        const auto starts = p.named("startProgram");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].args[0], p.programFolder() + "/snapquit");
        EXPECT_EQ(starts[0].args.size(), 2) << "a plain start, nothing armed";
        EXPECT_FALSE(form3().ShutdownTimer.isActive());
        EXPECT_FALSE(form3().IconTimer.isActive());
        EXPECT_TRUE(companionStarts().isEmpty());
        // The round with the count leaves its window open and the next test needs none; deleting a
        // null pointer does nothing, so the line serves both rounds.
        delete OpenDeath();
    }
}

} // namespace
} // namespace sq
