/*
 * Checks how an error is reported and how the program ends. ReportError shows one box with the
 * message and a second whose text and flags depend on the severity letter; "x" also removes the
 * tray icon and ends the program, while the others return to the caller. The test platform records
 * the calls in order and turns the end of the process into a ProgramEnded exception, so a test can
 * look at what happened before it.
 */
#include "app/program.h"
#include "app/tray.h"
#include "commands/reporterror.h"
#include "tests/support/testplatform.h"

#include <gtest/gtest.h>

namespace sq {
namespace {

struct ReportCase {
    const char* severity;
    int secondFlags;
    const char* secondText; // with CODE and TAG in place
    bool ends;
};

class ReportErrorTest : public ::testing::TestWithParam<ReportCase> {
protected:
    // Being a member, the platform is in place before SetUp adds the icon through it.
    TestPlatform p;
    void SetUp() override {
        // The tray record is shared between tests, so it is reset before the icon is added; a
        // fatal report needs an icon to take away.
        TrayRecord() = NotifyIconData{};
        TrayRecord().cbSize = 88;
        AddIcon();
    }
};

TEST_P(ReportErrorTest, ShowsTwoBoxesThenEndsWarnsOrCarriesOn) {
    const ReportCase& c = GetParam();
    bool ended = false;
    // Only a fatal severity throws; a normal return leaves ended false.
    try {
        ReportError("504", "Snapquit could not start the program /x", "RunProg[2]", c.severity);
    } catch (const ProgramEnded&) {
        ended = true;
    }
    EXPECT_EQ(ended, c.ends);

    const auto boxes = p.named("messageBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].args[0], "An error has occurred. Snapquit could not start the program /x."
                                "  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(boxes[0].args[1], "48");
    // The table keeps placeholders: "Error CODE occurred in module Snapquit:TAG." becomes "Error
    // 504 occurred in module Snapquit:RunProg[2]."
    QString second = c.secondText;
    second.replace("CODE", "504").replace("TAG", "RunProg[2]");
    EXPECT_EQ(boxes[1].args[0], second);
    EXPECT_EQ(boxes[1].args[1], QString::number(c.secondFlags));
    for (const auto& b : boxes) {
        EXPECT_EQ(b.args[2], "Snapquit");
        EXPECT_EQ(b.args[3], p.programFolder() + "/sqhd.hlp");
        EXPECT_EQ(b.args[4], "18");
    }

    // A fatal report takes the icon away before its second box; the others leave it alone.
    const int first = p.indexOf("messageBox");
    const int secondBox = p.indexOf("messageBox", first + 1);
    // Searching from the first box skips the notifyIcon call that SetUp made when adding the icon.
    // The result is -1 when the report never touches the icon.
    const int removal = p.indexOf("notifyIcon", first);
    if (c.ends) {
        // Checked first, because -1 would pass the order check below and then be used as an index.
        ASSERT_NE(removal, -1);
        EXPECT_LT(removal, secondBox);
        EXPECT_EQ(p.calls[removal].args[0], QString::number(NIM::Delete));
        EXPECT_FALSE(p.iconShown);
        EXPECT_EQ(p.calls.back().name, "endProcess");
    } else {
        EXPECT_EQ(removal, -1);
        EXPECT_TRUE(p.iconShown);
        EXPECT_EQ(p.indexOf("endProcess"), -1);
    }
}

// "r" and "q" give the same box; "u" shares their flags but warns that the program may be
// unstable.
INSTANTIATE_TEST_SUITE_P(
    Severities, ReportErrorTest,
    ::testing::Values(
        ReportCase{"x", 16,
                   "Error CODE occurred in module Snapquit:TAG.  Snapquit has closed unexpectedly.",
                   true},
        ReportCase{"u", 64,
                   "Error CODE occurred in module Snapquit:TAG.  Snapquit may be or become "
                   "unstable.  It is recommended that you restart Snapquit.",
                   false},
        ReportCase{"r", 64,
                   "Snapquit will now continue normally after receiving error CODE from module "
                   "Snapquit:TAG.",
                   false},
        ReportCase{"q", 64,
                   "Snapquit will now continue normally after receiving error CODE from module "
                   "Snapquit:TAG.",
                   false}));

TEST(ReportError, ContinueBoxForShellAnswerTwoReadsExactly) {
    TestPlatform p;
    ReportError("504", "m", "RunProg[2]", "r");
    EXPECT_EQ(p.boxTexts().value(1), "Snapquit will now continue normally after receiving error "
                                     "504 from module Snapquit:RunProg[2].");
}

TEST(ReportError, MessageWithoutFullStopGetsOneInTheFirstBox) {
    TestPlatform p;
    // The message is passed without a full stop, and the box must show exactly one before the two
    // spaces.
    ReportError("505", "Snapquit could not read an internal variable", "ResetCombo[91]", "u");
    EXPECT_EQ(p.boxTexts().value(0), "An error has occurred. Snapquit could not read an internal "
                                     "variable.  Press 'F1' now for help with Snapquit errors.");
}

TEST(ReportError, ContactMessagesEndWithTheSupportAddress) {
    EXPECT_EQ(WithContact("For more information, "),
              "For more information, contact " + SupportAddress());
    EXPECT_FALSE(SupportAddress().isEmpty());
}

TEST(EndProgram, RemovesTheIconThenEnds) {
    TestPlatform p;
    TrayRecord() = NotifyIconData{};
    AddIcon();
    // The exception stands for the end of the process, so nothing after EndProgram would run in
    // the program.
    EXPECT_THROW(EndProgram(), ProgramEnded);
    // Adding the icon, removing it and ending make at least three calls; the size is asserted
    // before indexing from the back.
    ASSERT_GE(p.calls.size(), 3u);
    EXPECT_EQ(p.calls[p.calls.size() - 2].args[0], QString::number(NIM::Delete));
    EXPECT_EQ(p.calls.back().name, "endProcess");
    EXPECT_FALSE(p.iconShown);
}

} // namespace
} // namespace sq
