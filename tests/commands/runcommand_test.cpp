/*
 * Runs RunCommand against a scripted platform object p and checks what that object recorded:
 * programs started, boxes shown, logoff requests and whether the tray icon is still there. The
 * fixture first loads the window, adds the icon and writes a recording companion, and a test then
 * sets up the switch, answer or folder it is about. The call runs inside ends(), whose result says
 * whether the program ended. Value tables cover the switches, the prompt rules and the questions;
 * single tests cover unknown codes, a missing or failing companion and a refused logoff.
 */
#include "commands/commands.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

namespace sq {
namespace {

class RunCommandTest : public AppFixture {
protected:
    // The icon is added before each test so that p.iconShown tells whether the command took it
    // away. The companion's path is kept because several tests delete the file or make its start
    // fail.
    RunCommandTest() {
        form3();
        TrayRecord().cbSize = 88;
        AddIcon();
        companion = WriteRecordingStub(p.programFolder(), "sq5dll");
    }
    // The argv of companion starts, in order.
    QStringList companionStarts() const {
        // Each record holds the program's path, one further value and then the arguments, so
        // {".../sq5dll", "1", "/D"} gives "/D". Attempts that fail are recorded too, so this
        // counts tries and not successes.
        QStringList out;
        for (const auto& c : p.named("startProgram"))
            if (c.args[0].endsWith("/sq5dll"))
                out << c.args.mid(2).join(' ');
        return out;
    }
    QString companion;
};

// One command line and what it should cause. A row with an empty companionArg and three times
// false is a text that RunCommand does not know: nothing starts, the program goes on and the icon
// stays.
struct SwitchCase {
    const char* line;
    const char* companionArg; // "" when the companion is not started
    bool logsOff;
    bool screenSaver;
    bool configure;
};

class CommandLineSwitches : public RunCommandTest,
                            public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CommandLineSwitches, ChooseTheirCommand) {
    const SwitchCase& c = GetParam();
    SetCommandLineText(c.line);
    const QString saver = WriteRecordingStub(p.programFolder(), "saver");
    form3().ui.SSfile->setText(saver);
    const bool ended = ends([] { RunCommand(Code::FromCommandLine, Prompt::IfConfirming); });

    // An empty companionArg must become an empty list, not a list with one empty string, or the
    // rows that start no companion could not match.
    EXPECT_EQ(companionStarts(), QString(c.companionArg).isEmpty()
                                     ? QStringList()
                                     : QStringList{QString(c.companionArg)});
    EXPECT_EQ(p.named("exitWindows").size(), c.logsOff ? 1u : 0u);
    const auto starts = p.named("startProgram");
    const bool saverStarted = std::any_of(starts.begin(), starts.end(), [&](const auto& s) {
        return s.args[0] == saver && s.args.mid(2) == QStringList{"/S"};
    });
    EXPECT_EQ(saverStarted, c.screenSaver);
    EXPECT_EQ(form3().CloseMe, c.configure ? "1" : "0");
    EXPECT_EQ(form3().isVisible(), c.configure);
    // Opening the window is left out here because it does not end the program: for "/C" acts is
    // false, so ended must be false, while the icon is still expected to be gone.
    const bool acts = !QString(c.companionArg).isEmpty() || c.logsOff || c.screenSaver;
    EXPECT_EQ(ended, acts);
    // The icon goes when the program ends or the window opens stand-alone; otherwise it stays.
    EXPECT_EQ(p.iconShown, !acts && !c.configure);
}

// Upper and lower case count the same, but the whole text must match: "/S" starts the companion,
// while "/S " with a space, "/Shutdown" and "-s" do nothing. "/SS" must not be taken for "/S", as
// it starts the saver instead.
INSTANTIATE_TEST_SUITE_P(
    AllSwitches, CommandLineSwitches,
    ::testing::Values(
        SwitchCase{"/R", "/R", false, false, false}, SwitchCase{"/r", "/R", false, false, false},
        SwitchCase{"/L", "", true, false, false}, SwitchCase{"/l", "", true, false, false},
        SwitchCase{"/W", "/W", false, false, false}, SwitchCase{"/w", "/W", false, false, false},
        SwitchCase{"/D", "/D", false, false, false}, SwitchCase{"/d", "/D", false, false, false},
        SwitchCase{"/S", "/S", false, false, false}, SwitchCase{"/s", "/S", false, false, false},
        SwitchCase{"/SS", "", false, true, false}, SwitchCase{"/ss", "", false, true, false},
        SwitchCase{"/Ss", "", false, true, false}, SwitchCase{"/sS", "", false, true, false},
        SwitchCase{"/C", "", false, false, true}, SwitchCase{"/c", "", false, false, true},
        SwitchCase{"/Shutdown", "", false, false, false}, SwitchCase{"-s", "", false, false, false},
        SwitchCase{"/x", "", false, false, false}, SwitchCase{"/S ", "", false, false, false},
        SwitchCase{"", "", false, false, false}));

// The rule behind the table: mode 0 does not ask, mode 2 asks whatever else is set, and mode 1
// asks only with PromptOnSD ticked and Shift not held. So {1, true, false} asks and {1, true,
// true} does not.
struct PromptCase {
    int mode;
    bool promptOn;
    bool shift;
    bool asks;
};

class PromptDecision : public RunCommandTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptDecision, AsksOnlyWhenTheRulesSay) {
    const PromptCase& c = GetParam();
    form3().ui.PromptOnSD->setChecked(c.promptOn);
    p.shift = c.shift;
    // Yes is scripted in every row, asked for or not, so the reboot goes ahead in all of them and
    // the checks on the end and on "/R" need no cases.
    p.answers = {Answer::Yes};
    EXPECT_TRUE(ends([&] { RunCommand(Code::Reboot, c.mode); }));
    const auto boxes = p.named("messageBox");
    ASSERT_EQ(boxes.size(), c.asks ? 1u : 0u);
    if (c.asks) {
        EXPECT_EQ(boxes[0].args[0], "Are you sure that you want to reboot your computer?");
        EXPECT_EQ(boxes[0].args[1], "292");
        EXPECT_EQ(boxes[0].args[2], "Snapquit");
    }
    EXPECT_EQ(companionStarts(), QStringList{"/R"});
}

INSTANTIATE_TEST_SUITE_P(
    EveryCombination, PromptDecision,
    ::testing::Values(PromptCase{0, false, false, false}, PromptCase{0, false, true, false},
                      PromptCase{0, true, false, false}, PromptCase{0, true, true, false},
                      PromptCase{1, false, false, false}, PromptCase{1, false, true, false},
                      PromptCase{1, true, false, true}, PromptCase{1, true, true, false},
                      PromptCase{2, false, false, true}, PromptCase{2, false, true, true},
                      PromptCase{2, true, false, true}, PromptCase{2, true, true, true}));

struct QuestionCase {
    int code;
    const char* text;
};

class Questions : public RunCommandTest, public ::testing::WithParamInterface<QuestionCase> {};

// No must stop the command before it has an effect, so the companion, the logoff request and the
// icon are each checked.
TEST_P(Questions, AnsweredNoLeaveEverythingAsItWas) {
    p.answers = {Answer::No};
    EXPECT_FALSE(ends([&] { RunCommand(GetParam().code, Prompt::Always); }));
    EXPECT_EQ(p.boxTexts(), QStringList{GetParam().text});
    EXPECT_TRUE(companionStarts().isEmpty());
    EXPECT_TRUE(p.named("exitWindows").empty());
    EXPECT_TRUE(p.iconShown);
}

INSTANTIATE_TEST_SUITE_P(
    EachCommand, Questions,
    ::testing::Values(QuestionCase{1, "Are you sure that you want to shutdown your computer?"},
                      QuestionCase{2, "Are you sure that you want to reboot your computer?"},
                      QuestionCase{3, "Are you sure that you want to logoff?"},
                      QuestionCase{4, "Are you sure that you want to restart in MS-DOS Mode?"},
                      QuestionCase{6, "Are you sure that you want to restart?"}));

// Both grounds for asking are set, the ticked box and Prompt::Always, and still no box may come.
// The same command given as "/SS" ends the program, so the result depends on where the command
// came from.
TEST_F(RunCommandTest, ScreenSaverIsNeverConfirmedAndFromTheTrayKeepsRunning) {
    form3().ui.PromptOnSD->setChecked(true);
    form3().ui.SSfile->setText(WriteRecordingStub(p.programFolder(), "saver"));
    EXPECT_FALSE(ends([] { RunCommand(Code::ScreenSaver, Prompt::Always); }));
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_TRUE(p.iconShown);
}

TEST_F(RunCommandTest, UnknownCodeIsFatalError407) {
    for (int code : {5, 7, 9, -1}) {
        // The fatal error of the round before took the icon away and left its boxes in the record,
        // so both are reset before the next code.
        p.calls.clear();
        AddIcon();
        EXPECT_TRUE(ends([&] { RunCommand(code, Prompt::IfConfirming); })) << code;
        const QStringList boxes = p.boxTexts();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not read an internal "
                            "variable.  For more information, contact " +
                                SupportAddress() +
                                ".  Press 'F1' now for help with Snapquit errors.");
        EXPECT_EQ(boxes[1], "Error 407 occurred in module Snapquit:Snapquit(mod/proc)[2].  "
                            "Snapquit has closed unexpectedly.");
        EXPECT_FALSE(p.iconShown);
    }
}

TEST_F(RunCommandTest, CompanionMissingHereIsStartedFromTheStoredFolder) {
    // With the file gone, the start from the program's folder fails and the folder stored under
    // sqpathstr is tried next. Both tries are recorded in order, and a second one that works
    // leaves no box behind.
    QFile::remove(companion);
    QTemporaryDir other;
    const QString there = WriteRecordingStub(other.path(), "sq5dll");
    store({{"sqpathstr", other.path()}});
    EXPECT_TRUE(ends([] { RunCommand(Code::MsDos, Prompt::IfConfirming); }));
    const auto starts = p.named("startProgram");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].args[0], p.programFolder() + "/sq5dll");
    EXPECT_EQ(starts[1].args, (QStringList{there, "1", "/D"}));
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_FALSE(p.iconShown);
}

TEST_F(RunCommandTest, CompanionMissingInBothFoldersIsFatalError601) {
    QFile::remove(companion);
    QTemporaryDir other;
    store({{"sqpathstr", other.path()}});
    EXPECT_TRUE(ends([] { RunCommand(Code::Shutdown, Prompt::IfConfirming); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not find the sq5dll file.  This "
                        "file should be located in your Snapquit directory.  You may need to "
                        "reinstall Snapquit.  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(boxes[1], "Error 601 occurred in module Snapquit:Snapquit(mod/proc)[3].  Snapquit "
                        "has closed unexpectedly.");
    EXPECT_FALSE(p.iconShown);
    EXPECT_EQ(p.calls.back().name, "endProcess");
}

// A companion that is there but does not start is no missing file: the box gives the system's
// reason instead of sending the user to reinstall.
TEST_F(RunCommandTest, ACompanionThatIsThereButDoesNotStartSaysWhy) {
    // The file stays in place and only its start is made to fail, which is what separates this box
    // from the one for error 601.
    p.failingStarts = {QFileInfo(companion).absoluteFilePath()};
    EXPECT_TRUE(ends([] { RunCommand(Code::Shutdown, Prompt::Never); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not start the sq5dll file "
                        "(chdir: Permission denied).  Press 'F1' now for help with Snapquit "
                        "errors.");
    EXPECT_EQ(p.calls.back().name, "endProcess");
}

TEST_F(RunCommandTest, EmptyStoredFolderIsNoSecondPlaceToLook) {
    QFile::remove(companion);
    EXPECT_TRUE(ends([] { RunCommand(Code::Shutdown, Prompt::Never); }));
    // Only the program's own folder was tried: an empty folder would mean the root.
    EXPECT_EQ(p.named("startProgram").size(), 1u);
    EXPECT_EQ(p.boxTexts().size(), 2);
}

TEST_F(RunCommandTest, ARelativeStoredFolderIsNoSecondPlaceToLook) {
    QFile::remove(companion);
    // A companion in the current folder, as a relative folder would find it.
    QTemporaryDir here;
    // These would be found through ".", "sub" and "./sub", so a try there would succeed and show
    // up. For ".." and "~/bin" no file is laid out, and the number of starts alone decides.
    WriteRecordingStub(here.path(), "sq5dll");
    WriteRecordingStub(here.path() + "/sub", "sq5dll");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here.path()));
    for (const char* folder : {".", "sub", "./sub", "..", "~/bin"}) {
        SCOPED_TRACE(folder);
        p.calls.clear();
        store({{"sqpathstr", folder}});
        EXPECT_TRUE(ends([] { RunCommand(Code::Shutdown, Prompt::Never); }));
        const auto starts = p.named("startProgram");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].args[0], p.programFolder() + "/sq5dll");
        EXPECT_EQ(p.boxTexts().size(), 2) << "fatal error 601, nothing started";
    }
    QDir::setCurrent(before);
}

TEST_F(RunCommandTest, LogoffAsksTheDesktopThenEnds) {
    EXPECT_TRUE(ends([] { RunCommand(Code::Logoff, Prompt::Never); }));
    const auto calls = p.named("exitWindows");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (QStringList{"0", "0"}));
    EXPECT_FALSE(p.iconShown);
}

TEST_F(RunCommandTest, RefusedLogoffIsReportedAndTheProgramStays) {
    // A refusal is not fatal: the second box says that the program continues, the icon stays, and
    // the companion is not started as another way out.
    p.logoffAnswer = false;
    EXPECT_FALSE(ends([] { RunCommand(Code::Logoff, Prompt::Never); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not log you off.  The desktop's "
                        "session manager refused or could not be reached.  Press 'F1' now for "
                        "help with Snapquit errors.");
    EXPECT_EQ(boxes[1], "Snapquit will now continue normally after receiving error 409 from "
                        "module Snapquit:Snapquit(mod/proc)[4].");
    EXPECT_TRUE(p.iconShown);
    EXPECT_TRUE(companionStarts().isEmpty());
}

} // namespace
} // namespace sq
