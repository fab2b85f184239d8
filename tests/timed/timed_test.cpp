// The timed command: arming on Save, the blink, the check at the chosen minute, and what the
// firing leads to (the question or the countdown window).
#include "tests/timed/timedfixture.h"

#include "commands/commands.h"

#include <QGroupBox>
#include <QTest>

namespace sq {
namespace {

using TimedCommand = TimedFixture;

// The controls that are usable only while the timed command is enabled. TimeEnabled is left out,
// because it must stay usable to switch the command on again.
QList<QWidget*> timedControls() {
    Form3& f = form3();
    return {f.ui.TimeFrame, f.ui.TimePrompt, f.ui.TimeCombo, f.ui.Hr, f.ui.Min};
}

// The state after any firing, whether it led to the question or to the countdown: a timed command
// fires once, and the form shows it as switched off.
void expectDisarmedAfterFiring() {
    Form3& f = form3();
    EXPECT_FALSE(f.ShutdownTimer.isActive());
    EXPECT_FALSE(f.IconTimer.isActive());
    EXPECT_FALSE(f.ui.TimeEnabled->isChecked());
    for (QWidget* w : timedControls())
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(TimedCommand, BlinksEachSecondAndFiresAtTheMinuteWithTheNormalIconBack) {
    p.clock = at(21, 59, 30);
    arm("22", "00");
    // AlarmTime is text holding the seconds after midnight: 22 * 3600 = 79200.
    EXPECT_EQ(form3().AlarmTime, "79200");
    EXPECT_EQ(p.shownIcon, normal);

    // 29 blinks, so the watch is showing when the minute comes.
    for (int s = 31; s <= 59; ++s) {
        p.clock = at(21, 59, s);
        IconTimer_Timer();
        // The first blink, at second 31, puts up the watch, and each further one changes over, so
        // odd seconds show the watch and even ones the normal icon.
        EXPECT_EQ(p.shownIcon, s % 2 ? watch : normal) << "at 21:59:" << s;
        // The last reading, 21:59:59.99, makes sure that the time is not rounded up into the armed
        // minute.
        for (double fraction : {0.0, 0.5, 0.99})
            ASSERT_FALSE(checkAt(at(21, 59, s + fraction)));
        ASSERT_EQ(OpenDeath(), nullptr) << "fired early at 21:59:" << s;
    }
    // Needed for the icon check after the firing: if the normal icon were showing already, the
    // test could not tell that the firing puts it back.
    EXPECT_EQ(p.shownIcon, watch);

    // False although the command fires: opening the countdown does not end the program. Only
    // carrying out a command does.
    EXPECT_FALSE(checkAt(at(22, 0, 0)));
    ASSERT_NE(OpenDeath(), nullptr);
    EXPECT_TRUE(OpenDeath()->isVisible());
    EXPECT_EQ(p.shownIcon, normal);
    EXPECT_EQ(IconHandle(tbm->TaskPic1.picture), normal);
    expectDisarmedAfterFiring();

    // Stopped for good: neither handler changes anything afterwards.
    const size_t calls = p.calls.size();
    IconTimer_Timer();
    EXPECT_FALSE(checkAt(at(22, 0, 1)));
    // An icon change would add a notifyIcon call, so an unchanged count shows that the late tick
    // and the late check did nothing visible to the platform.
    EXPECT_EQ(p.calls.size(), calls);
}

TEST_F(TimedCommand, ArmedForTheCurrentMinuteFiresAtTheFirstCheckWithTheNormalIcon) {
    p.clock = at(12, 0, 30);
    // The armed minute began 30 seconds ago but is not over. It counts as now, not as tomorrow's,
    // and the check 45 ms later already fires.
    arm("12", "00");
    EXPECT_FALSE(checkAt(at(12, 0, 30.045)));
    ASSERT_NE(OpenDeath(), nullptr);
    // Guards the next comparison, which would also hold if both handles were 0 and no icon had
    // been set.
    EXPECT_NE(p.shownIcon, 0u);
    EXPECT_EQ(p.shownIcon, normal);
    EXPECT_TRUE(p.iconShown);
    expectDisarmedAfterFiring();
}

// Times that no minute of the day matches. 24:00 and 23:60 both make 86400, one past the last
// second of the day; 43230 is 12:00:30, which is not the start of a minute; -60 and x are no time
// of day at all.
struct NeverCase {
    const char* hr;
    const char* min;
    const char* alarm; // written over AlarmTime after arming; nullptr keeps the armed one
};

class TimesThatNeverFire : public TimedFixture, public ::testing::WithParamInterface<NeverCase> {};

TEST_P(TimesThatNeverFire, AtAnyMinuteOfTheDay) {
    const NeverCase& c = GetParam();
    arm(c.hr, c.min);
    // Written after arming, so the timers really run while AlarmTime holds a value that the
    // entries could not have produced.
    if (c.alarm)
        form3().AlarmTime = c.alarm;
    // Tries each of the 1440 minutes near its start and near its end; minute 720, for example, is
    // read at 43200 and at 43259.9.
    for (int minute = 0; minute < 24 * 60; ++minute)
        for (double second : {0.0, 59.9})
            ASSERT_FALSE(checkAt(minute * 60.0 + second)) << minute;
    EXPECT_EQ(OpenDeath(), nullptr);
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_TRUE(form3().ShutdownTimer.isActive()) << "still armed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimesThatNeverFire,
    ::testing::Values(NeverCase{"24", "00", nullptr}, NeverCase{"99", "99", nullptr},
                      NeverCase{"23", "60", nullptr}, NeverCase{"12", "00", "-60"},
                      NeverCase{"12", "00", "43230"}, NeverCase{"12", "00", "x"}));

TEST_F(TimedCommand, AMinuteOfSixtyOrMoreAddsToTheHour) {
    arm("11", "75");
    // 11 * 3600 + 75 * 60 = 44100, which is 12:15.
    EXPECT_EQ(form3().AlarmTime, "44100");
    // These readings come before the one that fires, because firing disarms and later checks would
    // then prove nothing. 12:16:00 shows that a minute already gone is not made up for.
    for (double clock : {at(11, 59, 59), at(12, 14, 59.99), at(12, 16, 0)})
        ASSERT_FALSE(checkAt(clock));
    EXPECT_EQ(OpenDeath(), nullptr);
    EXPECT_FALSE(checkAt(at(12, 15, 0)));
    EXPECT_NE(OpenDeath(), nullptr);
}

TEST_F(TimedCommand, TimersRunOnlyWhileArmed) {
    Form3& f = form3();
    EXPECT_FALSE(f.ShutdownTimer.isActive());
    EXPECT_FALSE(f.IconTimer.isActive());
    // Disarmed, AlarmTime "0" must not be taken for midnight.
    EXPECT_FALSE(checkAt(0));
    EXPECT_EQ(OpenDeath(), nullptr);

    p.clock = at(12, 0);
    arm("22", "00");
    EXPECT_TRUE(f.ShutdownTimer.isActive());
    EXPECT_TRUE(f.IconTimer.isActive());
    EXPECT_EQ(f.ShutdownTimer.interval(), 10 * 3600 * 1000) << "aimed at 22:00 from 12:00";
    EXPECT_EQ(f.IconTimer.interval(), 1000);

    // Puts up the watch first, so that disarming has an icon to put back.
    IconTimer_Timer();
    ASSERT_EQ(p.shownIcon, watch);
    f.ui.TimeEnabled->setChecked(false);
    // The same call arms and disarms: it goes by TimeEnabled, and with the box cleared it resets
    // AlarmTime and stops both timers.
    ArmTimedCommand();
    EXPECT_EQ(f.AlarmTime, "0");
    EXPECT_FALSE(f.ShutdownTimer.isActive());
    EXPECT_FALSE(f.IconTimer.isActive());
    EXPECT_EQ(p.shownIcon, normal) << "disarmed while the watch showed";
    EXPECT_FALSE(checkAt(at(22, 0)));
    EXPECT_EQ(OpenDeath(), nullptr);
}

TEST_F(TimedCommand, ArmingAgainStartsTheBlinkWithTheWatch) {
    arm("22", "00");
    IconTimer_Timer();
    ASSERT_EQ(p.shownIcon, watch);
    // Arming again in the middle of a blink goes back to the normal icon and starts the
    // alternation afresh. Otherwise the next blink would show the normal icon a second time.
    arm("23", "00");
    EXPECT_EQ(form3().AlarmTime, "82800");
    EXPECT_EQ(p.shownIcon, normal);
    IconTimer_Timer();
    EXPECT_EQ(p.shownIcon, watch);
    IconTimer_Timer();
    EXPECT_EQ(p.shownIcon, normal);
}

TEST_F(TimedCommand, AFreshNormalIconPutThereWhileTheWatchShowsStays) {
    arm("22", "00");
    IconTimer_Timer();
    ASSERT_EQ(p.shownIcon, watch);
    // As a settings load does between two blinks.
    const QIcon red(QStringLiteral(":/icons/red32.svg"));
    // The normal icon is taken from TaskPic1 each time it is put back. An icon remembered from
    // before the watch came up would undo the change that a settings load made.
    tbm->TaskPic1.picture = red;
    IconTimer_Timer();
    EXPECT_EQ(p.shownIcon, IconHandle(red));
    IconTimer_Timer();
    EXPECT_EQ(p.shownIcon, watch);
    EXPECT_FALSE(checkAt(at(22, 0)));
    EXPECT_EQ(p.shownIcon, IconHandle(red));
}

TEST_F(TimedCommand, ArmingWithEntriesThatAreNoNumbersArmsNothing) {
    arm("ab", "00");
    EXPECT_EQ(form3().AlarmTime, "0");
    EXPECT_FALSE(form3().ShutdownTimer.isActive());
    EXPECT_FALSE(form3().IconTimer.isActive());
}

TEST_F(TimedCommand, TheTimersReachTheHandlersOnceConnected) {
    ConnectTimedCommand(); // a second call adds no second connection
    p.clock = at(21, 0);
    arm("22", "00");
    // The clock stands still at 21:00 meanwhile, so only the blink can have run; the check is
    // aimed an hour ahead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.shownIcon == watch; }, 5000));
    // The check's timer still has most of its hour to wait. It is the next blink that notices the
    // jump and aims the check at once.
    p.clock = at(22, 0, 10);
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenDeath() != nullptr; }, 5000));
    EXPECT_FALSE(form3().ShutdownTimer.isActive());
    EXPECT_EQ(p.shownIcon, normal);
    // The countdown's own timer drives its passes; the clock stops short of the end.
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenDeath()->Timer1.interval() != 25; }, 5000))
        << "the count starts at the first tick";
    // The count began at 22:00:10, where the clock stood at the first tick; five seconds later
    // fifteen are left.
    p.clock = at(22, 0, 15);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return OpenDeath()->ui.TimeUp->text() == QLatin1String("15 seconds"); }, 5000));
}

struct PositionCase {
    int position;
    const char* question;
    const char* message;
    const char* companionArg; // empty: a log-off
};

const PositionCase kPositions[] = {
    {0, "Are you sure that you want to shutdown your computer?",
     "Your system will be shut down in...", "/S"},
    {1, "Are you sure that you want to reboot your computer?", "Your system will be rebooted in...",
     "/R"},
    {2, "Are you sure that you want to restart in MS-DOS Mode?",
     "Your system will restart in MS-DOS Mode in...", "/D"},
    {3, "Are you sure that you want to logoff?", "You will be logged off in...", ""},
    {4, "Are you sure that you want to restart?", "Windows will be restarted in...", "/W"},
};

class EachCommand : public TimedFixture, public ::testing::WithParamInterface<PositionCase> {
protected:
    EachCommand() { WriteRecordingStub(p.programFolder(), "sq5dll"); }
    // Checks that the expected way was taken and also that the other was not, so a command that
    // did both would fail.
    void expectCarriedOut(const PositionCase& c) {
        if (*c.companionArg) {
            EXPECT_EQ(companionStarts(), QStringList{c.companionArg});
            EXPECT_TRUE(p.named("exitWindows").empty());
        } else {
            EXPECT_TRUE(companionStarts().isEmpty());
            EXPECT_EQ(p.named("exitWindows").size(), 1u);
        }
        EXPECT_FALSE(p.iconShown);
    }
};

TEST_P(EachCommand, PromptUserAsksEvenWithShiftHeld) {
    const PositionCase& c = GetParam();
    // Prompt to Confirm is off and Shift is held, yet the question must come: the timed command's
    // own prompt setting decides here.
    form3().ui.PromptOnSD->setChecked(false);
    p.shift = true;
    arm("12", "00", true, c.position);
    // Without a scripted answer a Yes/No box answers No, and the command would not be carried out.
    p.answers = {Answer::Yes};
    EXPECT_TRUE(checkAt(at(12, 0)));
    const auto boxes = p.named("messageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args[0], c.question);
    EXPECT_EQ(boxes[0].args[1], "292");
    EXPECT_EQ(boxes[0].args[2], "Snapquit");
    EXPECT_EQ(OpenDeath(), nullptr);
    expectCarriedOut(c);
}

TEST_P(EachCommand, WithoutPromptUserTheCountdownNamesItAndRunsItUnasked) {
    const PositionCase& c = GetParam();
    form3().ui.PromptOnSD->setChecked(true);
    arm("12", "00", false, c.position);
    EXPECT_FALSE(checkAt(at(12, 0, 5)));
    Death* death = OpenDeath();
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->ui.Message->text(), c.message);
    EXPECT_EQ(death->ui.TimeUp->text(), "20 seconds");
    // This first pass only starts the count, at the 12:00:05 that checkAt left on the clock.
    // Twenty seconds more bring it to 12:00:25, and the pass there runs the command.
    EXPECT_FALSE(ends([&] { death->Timer1_Timer(); }));
    EXPECT_EQ(death->ui.TimeUp->text(), "20 seconds");
    p.clock += 20;
    EXPECT_TRUE(ends([&] { death->Timer1_Timer(); }));
    EXPECT_TRUE(p.named("messageBox").empty()) << "no question, Prompt to Confirm or not";
    expectCarriedOut(c);
}

INSTANTIATE_TEST_SUITE_P(TimeComboPositions, EachCommand, ::testing::ValuesIn(kPositions));

TEST_F(TimedCommand, AQuestionAnsweredNoLeavesTheProgramRunningDisarmed) {
    // A stub is in place so that a command run by mistake would start successfully and be seen.
    WriteRecordingStub(p.programFolder(), "sq5dll");
    p.shift = true;
    arm("12", "00", true, 0);
    IconTimer_Timer();
    ASSERT_EQ(p.shownIcon, watch);
    p.answers = {Answer::No};
    EXPECT_FALSE(checkAt(at(12, 0, 1)));
    EXPECT_EQ(p.named("messageBox").size(), 1u);
    EXPECT_TRUE(p.named("startProgram").empty());
    EXPECT_TRUE(p.named("exitWindows").empty());
    EXPECT_EQ(OpenDeath(), nullptr);
    EXPECT_TRUE(p.iconShown);
    EXPECT_EQ(p.shownIcon, normal);
    expectDisarmedAfterFiring();
    // Still inside the armed minute, so the clock alone would allow a second firing; being
    // disarmed is what prevents it.
    EXPECT_FALSE(checkAt(at(12, 0, 2)));
    EXPECT_EQ(p.named("messageBox").size(), 1u) << "fires once";
}

TEST_F(TimedCommand, APromptForAPositionOutsideTheListRunsNothing) {
    arm("12", "00", true, 0);
    // The position is lost between arming and firing. There is no command to ask about, so no box
    // appears, but the timed command is still used up.
    form3().ui.TimeCombo->setCurrentIndex(-1);
    EXPECT_FALSE(checkAt(at(12, 0)));
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_EQ(OpenDeath(), nullptr);
    expectDisarmedAfterFiring();
}

struct EntryCase {
    bool enabled;
    const char* hr;
    const char* min;
    const char* message; // nullptr: the entries are accepted
};

class TimedEntries : public TimedFixture, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TimedEntries, AreWholeNumbersWhenTheCommandIsEnabled) {
    const EntryCase& c = GetParam();
    set(c.hr, c.min);
    form3().ui.TimeEnabled->setChecked(c.enabled);
    // A marker text: when the entries are accepted, the message must be left as the caller had it.
    QString message = "untouched";
    EXPECT_EQ(TimedEntriesValid(&message), c.message == nullptr);
    EXPECT_EQ(message, c.message ? c.message : "untouched");
}

const char* const kHourWrong = "The hour of the timed command must be a whole number.";
const char* const kMinuteWrong = "The minute of the timed command must be a whole number.";

// Only the form of a number is judged, not its range: 24 and 99 pass, although such a time does
// not come. A leading space is allowed, a sign or a decimal point is not. With both entries empty
// the hour is reported, as it is looked at first, and with the command switched off neither entry
// matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimedEntries,
    ::testing::Values(
        EntryCase{true, "12", "00", nullptr}, EntryCase{true, "0", "5", nullptr},
        EntryCase{true, " 7", "30", nullptr}, EntryCase{true, "24", "99", nullptr},
        EntryCase{true, "", "00", kHourWrong}, EntryCase{true, "ab", "00", kHourWrong},
        EntryCase{true, "1.5", "00", kHourWrong}, EntryCase{true, "-1", "00", kHourWrong},
        EntryCase{true, "+7", "00", kHourWrong}, EntryCase{true, "12", "", kMinuteWrong},
        EntryCase{true, "12", "x", kMinuteWrong}, EntryCase{true, "12", " ", kMinuteWrong},
        EntryCase{true, "", "", kHourWrong}, EntryCase{false, "ab", "", nullptr}));

} // namespace
} // namespace sq
