/*
 * Checks how programs and the screen saver are started, on a platform that records the calls it
 * gets. RunProg goes through shellOpen, and the number that comes back decides the outcome: the
 * failing answers tried here give two message boxes, the second carrying the number, while a
 * success gives none. ScrS goes through startProgram with the path in form3's SSfile field. A
 * failure in either is reported and the program carries on.
 */
#include "commands/launch.h"
#include "tests/support/appfixture.h"

#include <QFileInfo>
#include <QLineEdit>

namespace sq {
namespace {

class LaunchTest : public AppFixture {
protected:
    LaunchTest() { form3(); }
};

TEST_F(LaunchTest, RunProgHandsTheWholeTextToTheShellAsOneFileName) {
    const QString program = WriteRecordingStub(p.programFolder(), "tool");
    RunProg(program + " --flag");
    // The stub exists, but its path with " --flag" on the end names no file. Nothing is split off,
    // so the shell answers 2 and the tag reads RunProg[2].
    const auto opens = p.named("shellOpen");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].args[0], program + " --flag");
    EXPECT_EQ(opens[0].args[1], p.currentDir());
    EXPECT_EQ(opens[0].args[2], "5");
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not start the program " + program +
                            " --flag.  Make sure this file exists and is a Windows compatible "
                            "program.  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(boxes[1], "Snapquit will now continue normally after receiving error 504 from "
                        "module Snapquit:RunProg[2].");
}

TEST_F(LaunchTest, RunProgReportsTheShellsNumber) {
    for (int answer : {3, 5, 31}) {
        // Dropping the earlier calls makes value(1) this round's second box; with no such box it
        // gives an empty text and the check fails.
        p.calls.clear();
        p.shellAnswer = [=](const QString&) { return answer; };
        RunProg("/some/file");
        EXPECT_TRUE(p.boxTexts().value(1).endsWith(QString("RunProg[%1].").arg(answer)));
    }
}

TEST_F(LaunchTest, RunProgThatStartsSaysNothing) {
    RunProg(WriteRecordingStub(p.programFolder(), "tool"));
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(LaunchTest, ScreenSaverStartsWithSlashSAsItsOneArgument) {
    const QString saver = WriteRecordingStub(p.programFolder(), "my saver");
    form3().ui.SSfile->setText(saver);
    ScrS();
    const auto starts = p.named("startProgram");
    ASSERT_EQ(starts.size(), 1u);
    // The path holds a space and still arrives as one item, with /S separate from it.
    EXPECT_EQ(starts[0].args, (QStringList{saver, "2", "/S"}));
    EXPECT_TRUE(p.named("messageBox").empty());
}

TEST_F(LaunchTest, EmptyScreenSaverIsError414AndTheProgramGoesOn) {
    form3().ui.SSfile->setText("");
    EXPECT_FALSE(ends([] { ScrS(); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not run your screen saver.  Make "
                        "sure you have selected one under the 'Advanced' tab of the "
                        "Configuration window.  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(boxes[1], "Snapquit will now continue normally after receiving error 414 from "
                        "module Snapquit:ScrS[1].");
}

// A saver that is there but does not start: the box gives the system's reason.
TEST_F(LaunchTest, AScreenSaverThatDoesNotStartSaysWhy) {
    const QString saver = WriteRecordingStub(p.programFolder(), "my saver");
    form3().ui.SSfile->setText(saver);
    // The saver exists, so only its start fails; the list is matched by absolute path.
    p.failingStarts = {QFileInfo(saver).absoluteFilePath()};
    EXPECT_FALSE(ends([] { ScrS(); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not run your screen saver (chdir: "
                        "Permission denied).  Make sure you have selected one under the "
                        "'Advanced' tab of the Configuration window.  Press 'F1' now for help "
                        "with Snapquit errors.");
}

} // namespace
} // namespace sq
