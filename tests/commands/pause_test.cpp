// Suspend, hibernate and lock: the switches, menu entries, gestures and the timed command that
// reach them, the question, the refusals, and the program staying in the tray.
#include "app/popupmenu.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "commands/commands.h"
#include "commands/death.h"
#include "commands/timed.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace sq {
namespace {

// Starts each test with the icon in the tray and PromptOnSD ticked, so that Prompt::IfConfirming
// asks unless the test changes something.
class PauseTest : public AppFixture {
protected:
    PauseTest() {
        form3();
        TrayRecord().cbSize = 88;
        AddIcon();
        WriteRecordingStub(p.programFolder(), "sq5dll");
        form3().ui.PromptOnSD->setChecked(true);
    }
    // The held-elsewhere mark outlives the fixture, so it is cleared here; otherwise the next test
    // would start as a copy without the icon.
    ~PauseTest() override { SetIconHeldElsewhere(false); }
    // The pauses asked of the platform, in call order, so a comparison checks both which ones ran
    // and their sequence.
    QStringList paused() const {
        QStringList out;
        for (const auto& c : p.named("pause"))
            out << c.args[0];
        return out;
    }
};

struct PauseCase {
    const char* line;
    const char* pause;
    const char* question; // "" when none is asked
};

class PauseSwitches : public PauseTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseSwitches, AskAsShutDownIsThenStayInTheTray) {
    const PauseCase& c = GetParam();
    SetCommandLineText(c.line);
    // The Yes is queued for every case, though a lock asks nothing and leaves it unused.
    p.answers = {Answer::Yes};
    EXPECT_FALSE(ends([] { RunCommand(Code::FromCommandLine, Prompt::IfConfirming); }));
    EXPECT_EQ(paused(), QStringList{c.pause});
    EXPECT_EQ(p.boxTexts(),
              QString(c.question).isEmpty() ? QStringList() : QStringList{QString(c.question)});
    // A lock shows no box, so there is no first entry to index; the guard keeps the check to the
    // cases that ask.
    if (!QString(c.question).isEmpty()) {
        EXPECT_EQ(p.named("messageBox")[0].args[1], QString::number(MB::Question));
    }
    EXPECT_TRUE(p.iconShown);
    EXPECT_TRUE(p.named("startProgram").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PauseSwitches,
    ::testing::Values(
        PauseCase{"/SP", "suspend", "Are you sure that you want to suspend your computer?"},
        PauseCase{"/sp", "suspend", "Are you sure that you want to suspend your computer?"},
        PauseCase{"/HI", "hibernate", "Are you sure that you want to hibernate your computer?"},
        PauseCase{"/hi", "hibernate", "Are you sure that you want to hibernate your computer?"},
        PauseCase{"/LK", "lock", ""}, PauseCase{"/lk", "lock", ""}));

TEST_F(PauseTest, SwitchesAreMatchedWhole) {
    // Both letters must share one case: /SP and /sp work, /Sp and /sP do not. A trailing space or
    // a longer word beginning with a switch is no match either, and RunCommand and IsCommandSwitch
    // must agree on that.
    for (const char* line : {"/Sp", "/sP", "/SP ", "/Hi", "/lK", "/SPX", "/HIBERNATE", "/LOCK"}) {
        SCOPED_TRACE(line);
        SetCommandLineText(line);
        EXPECT_FALSE(ends([] { RunCommand(Code::FromCommandLine, Prompt::IfConfirming); }));
        EXPECT_FALSE(IsCommandSwitch(line));
    }
    EXPECT_TRUE(p.named("pause").empty());
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

TEST_F(PauseTest, NoAnswerOrShiftDecidesAsForShutDown) {
    // The box count runs through the whole test: the No makes it 1, Shift keeps it at 1,
    // Prompt::Always raises it to 2, and the lock leaves it there.
    p.answers = {Answer::No};
    RunCommand(Code::Suspend, Prompt::IfConfirming);
    EXPECT_TRUE(paused().isEmpty()) << "No leaves everything as it was";
    p.shift = true;
    RunCommand(Code::Hibernate, Prompt::IfConfirming);
    EXPECT_EQ(paused(), QStringList{"hibernate"}) << "Shift: no question";
    // Shift is still held from the step before, which is what shows that Prompt::Always overrides
    // it.
    p.answers = {Answer::Yes};
    RunCommand(Code::Suspend, Prompt::Always);
    EXPECT_EQ(p.boxTexts().size(), 2) << "mode 2 asks even with Shift held";
    RunCommand(Code::LockScreen, Prompt::Always);
    EXPECT_EQ(p.boxTexts().size(), 2) << "a lock is never asked";
    EXPECT_EQ(paused(), (QStringList{"hibernate", "suspend", "lock"}));
}

TEST_F(PauseTest, WhatTheSystemCannotDoIsSaidBeforeAnyQuestion) {
    // The text has no full stop of its own; the box below shows one added after "available here".
    p.pauseUnavailableAnswer[Pause::Hibernate] =
        "This computer cannot hibernate: the system says hibernation is not available here";
    // Prompt::Always would ask if the command got that far. No answer is queued, and the two boxes
    // that appear are both the error report, so the check comes before the question.
    EXPECT_FALSE(ends([] { RunCommand(Code::Hibernate, Prompt::Always); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not hibernate your computer.  "
                        "This computer cannot hibernate: the system says hibernation is not "
                        "available here.  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(boxes[1], "Snapquit will now continue normally after receiving error 431 from "
                        "module Snapquit:Snapquit(mod/proc)[5].");
    EXPECT_TRUE(paused().isEmpty());
    EXPECT_TRUE(p.iconShown);
}

TEST_F(PauseTest, ARefusalIsShownAndTheIconStays) {
    // Unlike an unavailable pause, a refusal comes from the attempt itself. Its text already ends
    // in a full stop, and the box must not show a second one.
    p.pauseRefusal = "The system's login manager (logind) refused: Access denied.";
    EXPECT_FALSE(ends([] { RunCommand(Code::LockScreen, Prompt::IfConfirming); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not lock your screen.  The "
                        "system's login manager (logind) refused: Access denied.  Press 'F1' "
                        "now for help with Snapquit errors.");
    EXPECT_TRUE(boxes[1].contains("error 432") && boxes[1].contains("Snapquit(mod/proc)[6]"));
    EXPECT_TRUE(p.iconShown);
}

TEST_F(PauseTest, ACopyStartedOnlyForItsSwitchLeavesTheIconToTheOther) {
    SetIconHeldElsewhere(true);
    SetCommandLineText("/LK");
    // The same switch leaves the program running when it holds the icon itself; here the lock is
    // still carried out first, and then the copy ends.
    EXPECT_TRUE(ends([] { RunCommand(Code::FromCommandLine, Prompt::IfConfirming); }));
    EXPECT_EQ(paused(), QStringList{"lock"});
}

TEST_F(PauseTest, MenuEntriesAndGesturesRunTheirNumerals) {
    Ui::Form3& ui = form3().ui;
    // With the confirmation off, the entries run at once and no answers need queuing.
    ui.PromptOnSD->setChecked(false);
    const QStringList names{"Sleep", "Lock", "Hib"};
    FillGestureLists(names);
    ui.PopupL->addItems(names);
    // Names and commands are matched by position: Sleep runs 10, Lock runs 12 and Hib runs " 11",
    // whose leading space is deliberate.
    ui.Commands->addItems({"10", "12", " 11"});
    mnu_Click(0);
    mnu_Click(1);
    EXPECT_EQ(paused(), (QStringList{"suspend", "lock"}));
    // The menu compares texts: " 11" is a program path there, a number for a gesture.
    mnu_Click(2);
    EXPECT_EQ(p.named("shellOpen").size(), 1u);
    // Index 4 in the gesture list selects Hib. Its " 11" is read as the number 11 here, so the
    // left button's release hibernates, where the menu click had opened the same text as a file.
    ui.l1combo->setCurrentIndex(4);
    taskBarMenu().TaskPic1_MouseMove(WM::LButtonUp);
    EXPECT_EQ(paused(), (QStringList{"suspend", "lock", "hibernate"}));
}

TEST_F(PauseTest, TheTimedListOffersThemAfterItsFive) {
    EXPECT_EQ(TimedCommandCode(5), Code::Suspend);
    EXPECT_EQ(TimedCommandCode(6), Code::Hibernate);
    EXPECT_EQ(TimedCommandCode(7), Code::LockScreen);
    // Position 8 is past the last entry and gives 0, no command.
    EXPECT_EQ(TimedCommandCode(8), 0);
}

// Armed for the current minute, the timed command fires at the next check.
void armAndFire(int position, bool prompt) {
    Form3& f = form3();
    f.ui.TimeEnabled->setChecked(true);
    f.ui.TimeCombo->setCurrentIndex(position);
    f.ui.TimePrompt->setChecked(prompt);
    f.ui.Hr->setText("12");
    f.ui.Min->setText("00");
    // Arming comes after the fields are filled, and the timer handler is called directly so that
    // no test waits for real time. The hour and minute set above have to match the platform's
    // clock for the command to fire.
    ArmTimedCommand();
    ShutdownTimer_Timer();
}

TEST_F(PauseTest, ATimedCommandTheSystemCannotDoIsSaidBeforeTheCountdown) {
    p.pauseUnavailableAnswer[Pause::Suspend] = "This computer cannot suspend";
    armAndFire(5, false);
    // Availability is checked when the timer fires, so the error carries the ShutdownTimer tag and
    // not the one RunCommand uses.
    EXPECT_EQ(OpenDeath(), nullptr) << "no countdown for nothing";
    ASSERT_EQ(p.boxTexts().size(), 2);
    EXPECT_TRUE(p.boxTexts()[1].contains("430 from module Snapquit:ShutdownTimer[1]"));
    EXPECT_TRUE(paused().isEmpty());
}

TEST_F(PauseTest, ATimedLockCountsDownThenLocksAndTheProgramStays) {
    armAndFire(7, false);
    Death* death = OpenDeath();
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->ui.Message->text(), "Your screen will be locked in...");
    // The countdown goes by the clock, not by the number of ticks: one tick at the start and one
    // after the clock has moved on by 21 are enough to finish it.
    death->Timer1_Timer();
    p.clock += 21;
    EXPECT_FALSE(ends([death] { death->Timer1_Timer(); }));
    EXPECT_EQ(paused(), QStringList{"lock"});
    EXPECT_TRUE(p.iconShown);
}

TEST_F(PauseTest, ATimedSuspendWithPromptUserAsks) {
    p.answers = {Answer::Yes};
    // TimePrompt replaces the wait with the question: after Yes the suspend happens within the
    // same timer call, with no countdown tick.
    armAndFire(5, true);
    EXPECT_EQ(p.boxTexts(), QStringList{"Are you sure that you want to suspend your computer?"});
    EXPECT_EQ(paused(), QStringList{"suspend"});
}

} // namespace
} // namespace sq
