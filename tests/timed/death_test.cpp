// The countdown window: its look, the count by the clock, the command at zero and Cancel.
#include "tests/timed/timedfixture.h"

#include "commands/commands.h"
#include "tests/support/artifacts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace sq {
namespace {

// Adds to the timed fixture a way to open the countdown window and to run single passes of its
// timer at chosen clock readings. The tests call Timer1_Timer themselves, so twenty seconds of
// countdown take no real time.
class DeathTest : public TimedFixture {
protected:
    // Commands other than the log-off start sq5dll from the program folder. The stub gives them a
    // real file to start, which only writes down its arguments.
    DeathTest() { WriteRecordingStub(p.programFolder(), "sq5dll"); }

    // The window as the timed command opens it, for the TimeCombo position given.
    Death& open(int position = 0) {
        // Set before ShowDeath, because the window takes its message from the combo's position.
        // The pass at zero looks at the combo again, so a change to -1 in between leaves nothing
        // to run.
        form3().ui.TimeCombo->setCurrentIndex(position);
        ShowDeath();
        Death* death = OpenDeath();
        EXPECT_NE(death, nullptr);
        return *death;
    }
    // One pass at this clock reading; true when the program ended inside it.
    bool passAt(Death& death, double clock) {
        p.clock = clock;
        // endProcess throws ProgramEnded here and ends reports it as true, so the test goes on and
        // can still look at the window, the timers and the recorded calls.
        return ends([&] { death.Timer1_Timer(); });
    }
    QString caption() const { return OpenDeath()->ui.TimeUp->text(); }
    // Both ways out must be looked at: the log-off calls exitWindows, the other commands start
    // sq5dll. Checking one alone would miss a command that ran too early.
    bool ran() const { return !companionStarts().isEmpty() || !p.named("exitWindows").empty(); }
};

TEST_F(DeathTest, IsAFixedCentredWindowNamingTheCommand) {
    Death& death = open(2);
    EXPECT_EQ(death.windowTitle(), "Snapquit");
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(death.minimumSize(), death.maximumSize());
    // Half of the space left over on each side, in whole pixels: on the 1280 wide test screen a
    // window 400 wide would stand at x = 440.
    EXPECT_EQ(death.pos(), QPoint((p.screen.width() - death.width()) / 2,
                                  (p.screen.height() - death.height()) / 2));
    EXPECT_TRUE(death.isVisible());
    EXPECT_EQ(death.ui.Message->text(), "Your system will restart in MS-DOS Mode in...");
    EXPECT_EQ(death.ui.TimeUp->text(), "20 seconds");
    EXPECT_EQ(death.ui.Command1->text(), "Cancel");
    EXPECT_TRUE(death.ui.Command1->isDefault());
    EXPECT_FALSE(death.ui.Image1->pixmap().isNull());
    EXPECT_TRUE(death.Timer1.isActive());
    // The short interval holds only until the first tick. That tick starts the count and changes
    // the interval to 50, so 25 also tells that the count has not begun.
    EXPECT_EQ(death.Timer1.interval(), 25);
    EXPECT_EQ(p.busyDepth, 0) << "the hourglass is gone once loaded";

    ShowDeath();
    EXPECT_EQ(OpenDeath(), &death) << "one countdown window at a time";

    EXPECT_TRUE(death.grab().save(ArtifactsDir() + "/death.png"));
}

TEST_F(DeathTest, APositionOutsideTheListKeepsWorking) {
    // With -1 no command is chosen and so there is none to name; the window still opens, with a
    // neutral text.
    EXPECT_EQ(open(-1).ui.Message->text(), "Working...");
}

struct CaptionCase {
    double after; // seconds since the first tick
    const char* caption;
};

TEST_F(DeathTest, CaptionsFollowTheClockAndZeroRunsTheCommandUnasked) {
    // Prompt to Confirm is switched on to show that the countdown does not heed it: no message box
    // may appear at zero.
    form3().ui.PromptOnSD->setChecked(true);
    Death& death = open(0);
    const double start = 1000;
    // The first pass fixes the start of the count at its own clock reading, not at the opening of
    // the window. Every later caption is measured from 1000.
    ASSERT_FALSE(passAt(death, start));
    EXPECT_EQ(death.Timer1.interval(), 50) << "one pass per tick after the first";
    // Twenty minus the seconds gone, to the nearest whole number with halves to the even one.
    const CaptionCase cases[] = {
        {0, "20 seconds"},   {0.49, "20 seconds"}, {0.5, "20 seconds"}, {0.6, "19 seconds"},
        {1.5, "18 seconds"}, {10, "10 seconds"},   {17.9, "2 seconds"}, {18.5, "2 seconds"},
        {18.51, "1 second"}, {19.0, "1 second"},   {19.49, "1 second"}, {19.5, "- zero -"},
        {19.6, "- zero -"},  {19.99, "- zero -"},
    };
    // At 0.5 there are 19.5 seconds left, which goes to the even 20; at 1.5 there are 18.5, which
    // goes to 18. At 19.5 the half second left goes to 0, so the zero caption stands for the last
    // half second while the command still waits for the full twenty.
    for (const CaptionCase& c : cases) {
        ASSERT_FALSE(passAt(death, start + c.after)) << c.after;
        EXPECT_EQ(caption(), c.caption) << c.after;
        EXPECT_FALSE(ran()) << c.after;
    }
    EXPECT_TRUE(passAt(death, start + 20));
    EXPECT_EQ(caption(), "- zero -");
    EXPECT_EQ(companionStarts(), QStringList{"/S"});
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_FALSE(death.Timer1.isActive());
    // The timer is stopped and its interval cleared as well, so both signs of a running count are
    // gone once the command has been given.
    EXPECT_EQ(death.Timer1.interval(), 0);
}

TEST_F(DeathTest, ACountStartedBeforeMidnightEndsTwentySecondsLater) {
    Death& death = open(1);
    // Here the first field holds the clock reading itself. The count starts at 86390 seconds after
    // midnight; at reading 0 a day of 86400 has to be added, which makes 10 seconds gone and 10
    // left. At 9.9 there are 19.9 gone, and the caption is already zero.
    const CaptionCase cases[] = {{at(23, 59, 50), "20 seconds"},
                                 {at(23, 59, 55), "15 seconds"},
                                 {at(23, 59, 59.9), "10 seconds"},
                                 {0, "10 seconds"},
                                 {5, "5 seconds"},
                                 {9.9, "- zero -"}};
    for (const CaptionCase& c : cases) {
        ASSERT_FALSE(passAt(death, c.after)) << c.after;
        EXPECT_EQ(caption(), c.caption) << c.after;
    }
    EXPECT_FALSE(ran());
    EXPECT_TRUE(passAt(death, 10));
    EXPECT_EQ(companionStarts(), QStringList{"/R"});
}

TEST_F(DeathTest, ALatePassShowsZeroAndEndsNormally) {
    Death& death = open(3);
    ASSERT_FALSE(passAt(death, 100));
    ASSERT_FALSE(passAt(death, 115));
    EXPECT_EQ(caption(), "5 seconds");
    // The passes jump from 15 seconds gone to 21 without one at 20. The end must therefore be
    // tested as twenty or more, and the caption must stop at zero instead of showing a negative
    // number.
    EXPECT_TRUE(passAt(death, 121));
    EXPECT_EQ(caption(), "- zero -");
    EXPECT_EQ(p.named("exitWindows").size(), 1u);
}

TEST_F(DeathTest, AClockSetBackBeforeTheStartHoldsTheCountRatherThanEndingIt) {
    Death& death = open(0);
    ASSERT_FALSE(passAt(death, 1000));
    ASSERT_FALSE(passAt(death, 1005));
    // Set back past the start, as a time correction does: not taken for midnight.
    ASSERT_FALSE(passAt(death, 998));
    EXPECT_EQ(caption(), "15 seconds");
    // At 1005 five seconds were gone. The step back to 998 keeps those five, as if the count had
    // started at 993. So 1012.9 is 19.9 seconds in, and 1013 completes the twenty.
    ASSERT_FALSE(passAt(death, 1012.9));
    EXPECT_EQ(caption(), "- zero -");
    EXPECT_FALSE(ran());
    EXPECT_TRUE(passAt(death, 1013));
    EXPECT_EQ(companionStarts(), QStringList{"/S"});
}

TEST_F(DeathTest, LaterTicksNeverStartASecondCount) {
    Death& death = open(0);
    ASSERT_FALSE(passAt(death, 100));
    ASSERT_FALSE(passAt(death, 105));
    EXPECT_EQ(caption(), "15 seconds");
    EXPECT_TRUE(passAt(death, 120));
    // The test has caught the ending, so the handler can be called again, as a tick still waiting
    // in the queue might do. It must neither begin a new count nor repeat the command.
    EXPECT_FALSE(passAt(death, 121));
    EXPECT_FALSE(passAt(death, 200));
    EXPECT_EQ(companionStarts(), QStringList{"/S"}) << "the command runs once";
}

TEST_F(DeathTest, APositionOutsideTheListRunsNothingAndZeroStays) {
    Death& death = open(0);
    ASSERT_FALSE(passAt(death, 100));
    // Changed after the count began, so that the command is missing only when zero is reached. The
    // timer stops, but the program goes on with the window and the tray icon in place.
    form3().ui.TimeCombo->setCurrentIndex(-1);
    EXPECT_FALSE(passAt(death, 120));
    EXPECT_FALSE(passAt(death, 130));
    EXPECT_EQ(caption(), "- zero -");
    EXPECT_FALSE(ran());
    EXPECT_TRUE(p.named("startProgram").empty());
    EXPECT_FALSE(death.Timer1.isActive());
    EXPECT_EQ(OpenDeath(), &death);
    EXPECT_TRUE(p.iconShown);
}

TEST_F(DeathTest, CancelStartsAFreshCopyAndEndsThisOne) {
    const QString snapquit = WriteRecordingStub(p.programFolder(), "snapquit");
    Death& death = open(0);
    // Saved again while the countdown shows: Cancel stops that too.
    form3().ShutdownTimer.start();
    form3().IconTimer.start();
    ASSERT_FALSE(passAt(death, 100));
    ASSERT_FALSE(passAt(death, 113));
    ASSERT_EQ(caption(), "7 seconds");
    // Drops the calls made while opening and counting, so that what is found below comes from
    // Cancel alone.
    p.calls.clear();
    // A precondition for the claim check further down: had the claim not been held before, finding
    // it released at the start would prove nothing.
    ASSERT_TRUE(p.holdsSessionIcon);

    EXPECT_TRUE(ends([&] { death.Command1_Click(); }));
    const auto starts = p.named("startProgram");
    ASSERT_EQ(starts.size(), 1u);
    // The recorded arguments are the path, then the program's own arguments, then the show mode.
    // Two entries therefore mean that nothing was passed to the fresh copy.
    EXPECT_EQ(starts[0].args, (QStringList{snapquit, QString::number(Show::Normal)}))
        << "no arguments, shown normally";
    EXPECT_FALSE(p.claimHeldAtLastStart) << "the fresh copy, a plain start, would end at once";
    EXPECT_FALSE(ran());
    EXPECT_FALSE(death.Timer1.isActive());
    EXPECT_FALSE(form3().ShutdownTimer.isActive());
    EXPECT_FALSE(form3().IconTimer.isActive());
    EXPECT_FALSE(p.iconShown);
    EXPECT_TRUE(p.named("messageBox").empty());
}

// Qt tells the keypad's Key_Enter from Key_Return, so the window is tried with both. The button
// gets Key_Return only.
enum class Way { Click, EnterOnButton, EscOnButton, EnterOnWindow, ReturnOnWindow, EscOnWindow };

class CancelWays : public DeathTest, public ::testing::WithParamInterface<Way> {};

// The ending itself is not let through Qt's event delivery (it would unwind through Qt's own
// frames): the click of Command1 is counted with the handler taken off, and taking it off shows
// it was on.
TEST_P(CancelWays, ClickCommand1) {
    Death& death = open(0);
    ASSERT_TRUE(QObject::disconnect(death.ui.Command1, &QPushButton::clicked, &death,
                                    &Death::Command1_Click));
    QSignalSpy clicks(death.ui.Command1, &QPushButton::clicked);
    switch (GetParam()) {
    case Way::Click:
        QTest::mouseClick(death.ui.Command1, Qt::LeftButton);
        break;
    case Way::EnterOnButton:
        QTest::keyClick(death.ui.Command1, Qt::Key_Return);
        break;
    case Way::EscOnButton:
        QTest::keyClick(death.ui.Command1, Qt::Key_Escape);
        break;
    case Way::EnterOnWindow:
        QTest::keyClick(&death, Qt::Key_Enter);
        break;
    case Way::ReturnOnWindow:
        QTest::keyClick(&death, Qt::Key_Return);
        break;
    case Way::EscOnWindow:
        QTest::keyClick(&death, Qt::Key_Escape);
        break;
    }
    // Exactly one: a key handled by both the button and the window would click twice, and would
    // start two copies with the real handler connected.
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(&death, Qt::Key_A);
    QTest::keyClick(death.ui.Command1, Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(clicks.count(), 2) << "Space presses the button; other keys do nothing";
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelWays,
                         ::testing::Values(Way::Click, Way::EnterOnButton, Way::EscOnButton,
                                           Way::EnterOnWindow, Way::ReturnOnWindow,
                                           Way::EscOnWindow));

TEST_F(DeathTest, TheCloseBoxCancelsToo) {
    const QString snapquit = WriteRecordingStub(p.programFolder(), "snapquit");
    Death& death = open(0);
    ASSERT_FALSE(passAt(death, 100));
    // As the window manager's close box delivers it.
    QCloseEvent close;
    // The spontaneous mark tells a close by the user from a close() made by the program, which
    // must not cancel. sendEvent would clear the mark, so the event goes to notify directly.
    QSpontaneKeyEvent::setSpontaneous(&close);
    EXPECT_TRUE(ends([&] { QApplication::instance()->notify(&death, &close); }));
    const auto starts = p.named("startProgram");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args[0], snapquit);
    EXPECT_FALSE(p.iconShown);
}

TEST_F(DeathTest, CancelFallsBackToTheFolderInSqpathstr) {
    QTemporaryDir other;
    const QString snapquit = WriteRecordingStub(other.path(), "snapquit");
    // The program folder has no snapquit here, so the first start fails and the stored folder is
    // the only place where the copy can be found.
    store({{"sqpathstr", other.path()}});
    Death& death = open(0);
    EXPECT_TRUE(ends([&] { death.Command1_Click(); }));
    const auto starts = p.named("startProgram");
    // Failed starts are recorded too: the first entry is the attempt in the program folder, the
    // second the one that succeeded, and so no error box follows.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].args, (QStringList{p.programFolder() + "/snapquit", "1"}));
    EXPECT_EQ(starts[1].args, (QStringList{snapquit, "1"}));
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_FALSE(p.iconShown);
}

// The parameter tells whether sqpathstr names a folder. In both cases no snapquit file exists, so
// Cancel cannot start a fresh copy but must still end this one.
class CancelWithoutSnapquit : public DeathTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelWithoutSnapquit, ReportsError601AndEnds) {
    const bool folderSet = GetParam();
    QTemporaryDir empty;
    if (folderSet)
        store({{"sqpathstr", empty.path()}});
    Death& death = open(0);
    ASSERT_FALSE(passAt(death, 100));
    p.calls.clear();
    EXPECT_TRUE(ends([&] { death.Command1_Click(); }));

    // An empty sqpathstr names no folder: no second start, not even at the root.
    const auto starts = p.named("startProgram");
    ASSERT_EQ(starts.size(), folderSet ? 2u : 1u);
    EXPECT_EQ(starts[0].args[0], p.programFolder() + "/snapquit");
    if (folderSet) {
        EXPECT_EQ(starts[1].args[0], empty.path() + "/snapquit");
    }
    EXPECT_EQ(p.boxTexts(),
              (QStringList{"An error has occurred. Snapquit could not find the snapquit file.  "
                           "This file should be located in your Snapquit directory.  You may need "
                           "to reinstall Snapquit.  Press 'F1' now for help with Snapquit errors.",
                           "Error 601 occurred in module Snapquit:Command1Death(mod)[1].  Snapquit "
                           "has closed unexpectedly."}));
    // The icon is gone before the last box.
    const int removed = p.indexOf("notifyIcon");
    // The search for the second box begins one past the first, since indexOf includes the index it
    // is given.
    const int lastBox = p.indexOf("messageBox", p.indexOf("messageBox") + 1);
    // indexOf gives -1 for a call that was not made, and -1 would pass the comparison below. This
    // check makes sure that the icon call really happened.
    ASSERT_GE(removed, 0);
    EXPECT_LT(removed, lastBox);
    EXPECT_FALSE(p.iconShown);
    EXPECT_FALSE(ran());
    EXPECT_GE(p.indexOf("endProcess"), 0);
}

INSTANTIATE_TEST_SUITE_P(SqpathstrSetOrNot, CancelWithoutSnapquit, ::testing::Bool());

TEST_F(DeathTest, TheWindowGoesWhenClosedByTheProgram) {
    // The QPointer turns null when the window is deleted, which shows that closing destroys it and
    // does not merely hide it. Waiting runs the event loop, so a deferred deletion can take place.
    QPointer<Death> death = &open(0);
    death->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return death.isNull(); }, 5000));
    EXPECT_EQ(OpenDeath(), nullptr);
    // A close by the program is no Cancel: no fresh copy is started, unlike with the close box.
    EXPECT_TRUE(p.named("startProgram").empty());
}

} // namespace
} // namespace sq
