/*
 * Drives the program's tray notification handler with mouse message numbers and checks which
 * external action the platform double p recorded. Each test puts a command into Form3's Commands
 * list, selects a position in one or more gesture lists, and then sends one or more messages,
 * mostly straight to TaskPic1_MouseMove. The result is read back from p.calls, so a binding has to
 * be in place before its message is sent.
 */
#include "platform/handles.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace sq {
namespace {

// One entry "E" with the given command, bound to the gesture under test.
class GestureTest : public AppFixture {
protected:
    GestureTest() {
        TrayRecord().cbSize = 88;
        AddIcon();
        Ui::Form3& ui = form3().ui;
        FillGestureLists({"E"});
        ui.PopupL->addItem("E");
        saver = WriteRecordingStub(p.programFolder(), "saver");
        ui.SSfile->setText(saver);
        WriteRecordingStub(p.programFolder(), "sq5dll");
    }
    // The reset to position 0 has to come before the final selection, because list is itself one
    // of the gesture lists and would otherwise be wiped. Position 2 selects entry "E", whose
    // command is row 0 of Commands.
    void bind(QComboBox* list, int position, const QString& command) {
        form3().ui.Commands->clear();
        form3().ui.Commands->addItem(command);
        for (QComboBox* l : GestureLists())
            l->setCurrentIndex(0);
        list->setCurrentIndex(position);
    }
    // What the notification led to: "saver", "companion /R", "open <path>", "" for nothing.
    QString outcome() const {
        // The first call that matches decides the result and other calls are passed over, so a
        // second action would go unnoticed here. An opened empty path gives "open ", which stays
        // distinct from "" for no action.
        for (const auto& c : p.calls) {
            if (c.name == "startProgram" && c.args[0] == saver)
                return "saver";
            if (c.name == "startProgram" && c.args[0].endsWith("/sq5dll"))
                return "companion " + c.args.mid(2).join(' ');
            if (c.name == "shellOpen")
                return "open " + c.args[0];
        }
        return {};
    }
    QString saver;
};

struct MessageCase {
    uint32_t message;
    int list; // index into GestureLists(), -1 when no gesture answers
};

class Messages : public GestureTest, public ::testing::WithParamInterface<MessageCase> {};

// For a message with a gesture, the other three lists go back to 0, so the saver can only come
// from the expected list: 0x206 leaves just list 3 at position 2. For -1 all lists stay bound, so
// a wrong answer from any of them would show.
TEST_P(Messages, FindTheirGesture) {
    const MessageCase& c = GetParam();
    // Every list is bound to the screen saver; only the gesture's own list counts.
    bind(form3().ui.l1combo, 0, "8");
    for (QComboBox* l : GestureLists())
        l->setCurrentIndex(2);
    if (c.list >= 0)
        for (int i = 0; i < 4; ++i)
            if (i != c.list)
                GestureLists()[i]->setCurrentIndex(0);
    tbm->TaskPic1_MouseMove(c.message);
    EXPECT_EQ(outcome(), c.list >= 0 ? "saver" : "");
}

INSTANTIATE_TEST_SUITE_P(Table, Messages,
                         ::testing::Values(MessageCase{0x206, 3}, MessageCase{0x203, 1},
                                           MessageCase{0x205, 2}, MessageCase{0x202, 0},
                                           MessageCase{0x200, -1}, MessageCase{0x201, -1},
                                           MessageCase{0x204, -1}, MessageCase{0x207, -1},
                                           MessageCase{0x208, -1}, MessageCase{0x209, -1}));

struct CommandCase {
    const char* command;
    const char* outcome;
};

class Commands : public GestureTest, public ::testing::WithParamInterface<CommandCase> {};

// Text that is not a number is opened as a path, while " 8" still counts as 8 and unused numbers
// such as 7 or -1 do nothing. The program must end exactly when the companion was started.
TEST_P(Commands, AreComparedByNumericValue) {
    const CommandCase& c = GetParam();
    bind(form3().ui.l2combo, 2, c.command);
    const bool ended = ends([&] { tbm->TaskPic1_MouseMove(0x203); });
    EXPECT_EQ(outcome(), c.outcome);
    EXPECT_EQ(ended, QString(c.outcome).startsWith("companion"));
}

INSTANTIATE_TEST_SUITE_P(Table, Commands,
                         ::testing::Values(CommandCase{"8", "saver"}, CommandCase{" 8", "saver"},
                                           CommandCase{"2", "companion /R"},
                                           CommandCase{"1", "companion /S"},
                                           CommandCase{"6", "companion /W"}, CommandCase{"7", ""},
                                           CommandCase{"0", ""}, CommandCase{"9", ""},
                                           CommandCase{"-1", ""},
                                           CommandCase{"/usr/bin/tool", "open /usr/bin/tool"},
                                           CommandCase{"", "open "}));

TEST_F(GestureTest, CodeFiveIsError407) {
    bind(form3().ui.l2combo, 2, "5");
    EXPECT_TRUE(ends([&] { tbm->TaskPic1_MouseMove(0x203); }));
    EXPECT_EQ(p.boxTexts().value(1), "Error 407 occurred in module Snapquit:Snapquit(mod/proc)[2]."
                                     "  Snapquit has closed unexpectedly.");
}

// Both messages are sent before the single check, which works because p.calls keeps growing during
// a test.
TEST_F(GestureTest, NoSelectionAndDoNothingDoNothing) {
    bind(form3().ui.l1combo, -1, "8");
    tbm->TaskPic1_MouseMove(0x202);
    bind(form3().ui.l1combo, 0, "8");
    tbm->TaskPic1_MouseMove(0x202);
    EXPECT_EQ(outcome(), "");
}

// Clearing Commands after bind leaves the list at position 2 with no row 0 behind it; the result
// is the same as for an empty command.
TEST_F(GestureTest, PositionPastTheCommandsRunsTheEmptyPath) {
    bind(form3().ui.r1combo, 2, "8");
    form3().ui.Commands->clear();
    tbm->TaskPic1_MouseMove(0x205);
    EXPECT_EQ(outcome(), "open ");
}

TEST_F(GestureTest, DoubleClickRunsSingleBindingTwiceAndDoubleOnce) {
    Ui::Form3& ui = form3().ui;
    FillGestureLists({"Saver", "Tool"});
    ui.Commands->clear();
    ui.Commands->addItems({"8", "/usr/bin/tool"});
    ui.l1combo->setCurrentIndex(2);
    ui.l2combo->setCurrentIndex(3);
    // 0x202 occurs twice and 0x203 once, hence two savers and one open. Position 2 maps to row 0
    // ("8") and position 3 to row 1. The calls are counted by hand because outcome() stops at the
    // first match.
    for (uint32_t m : {0x201u, 0x202u, 0x203u, 0x202u})
        tbm->TaskPic1_MouseMove(m);
    int savers = 0, opens = 0;
    for (const auto& c : p.calls) {
        savers += c.name == "startProgram" && c.args[0] == saver;
        opens += c.name == "shellOpen";
    }
    EXPECT_EQ(savers, 2);
    EXPECT_EQ(opens, 1);
}

// The first number is the callback message and the last one selects the gesture. As a mouse
// message 0x200 triggers nothing, so the saver also proves that the right argument is used.
TEST_F(GestureTest, NotificationsArriveThroughTheTrayRecordsWindow) {
    bind(form3().ui.r2combo, 2, "8");
    // As the tray delivers them: callback message, icon id, mouse message.
    EXPECT_TRUE(SendToWindow(tbm->TaskPic1.hWnd, 0x200, 16, 0x206));
    EXPECT_EQ(outcome(), "saver");
}

} // namespace
} // namespace sq
