// The entry editor: its opening for Add and Modify, Create/Modify with its refusals, and Cancel
// in every way.
#include "tests/popup/popupfixture.h"

#include "settings/saveflow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>

namespace sq {
namespace {

// Drives the popup entry editor from the page that opens it: open(row) selects a row and calls Add
// for -1 or Modify otherwise, then clears the recorded platform calls. Each test then fills in
// fields, calls a handler or sends real input, and compares the page's entry lists, gesture
// choices and message boxes with what it expects. Tables supply the cases for openings, edits,
// refusals and ways of leaving. A closed editor is deleted only later, so tests watch it through a
// QPointer and let gone() run the pending deletion before they check that it is null.
TEST_F(PopupEditor, AddOpensOnTheDesignValuesCentred) {
    PopupFrm& editor = open();
    expectEditorOpen("add");
    EXPECT_EQ(editor.windowTitle(), "Configure Snapquit");
    EXPECT_EQ(editor.minimumSize(), editor.maximumSize());
    // Centred to the half pixel: the middle is worked out in floating point.
    EXPECT_LE(std::abs(editor.x() + editor.width() / 2.0 - p.screen.width() / 2.0), 0.5);
    EXPECT_LE(std::abs(editor.y() + editor.height() / 2.0 - p.screen.height() / 2.0), 0.5);
    EXPECT_EQ(editor.ui.Command1->text(), "C&reate");
    EXPECT_TRUE(editor.ui.Command1->isDefault());
    EXPECT_EQ(editor.ui.PopupName->text(), "Menu Item");
    EXPECT_EQ(editor.ui.PopupTask->currentText(), "shutdown");
    EXPECT_EQ(editor.ui.PopupOtherFile->text(), "");
    EXPECT_FALSE(editor.ui.PopupFrame->isEnabled());
    EXPECT_TRUE(editor.Timer1.isActive());
    EXPECT_EQ(editor.Timer1.interval(), 500);
}

// One row of the opening table: the command stored for an entry, then the task and the path field
// the editor must show for it.
struct Opening {
    const char* command;
    const char* task;
    const char* otherFile;
};

class PopupOpenings : public PopupEditor, public ::testing::WithParamInterface<Opening> {};

TEST_P(PopupOpenings, ModifyShowsTheEntrysNameAndTask) {
    // The entry under test sits at row 1 behind another one, so an editor that always read the
    // first row would fail.
    setEntries({{"First", "1"}, {"Mine", GetParam().command}}, {0, 0, 1, 0});
    PopupFrm& editor = open(1);
    expectEditorOpen("mod");
    EXPECT_EQ(editor.ui.Command1->text(), "&Modify");
    EXPECT_EQ(editor.ui.PopupName->text(), "Mine");
    EXPECT_EQ(editor.ui.PopupTask->currentText(), GetParam().task);
    EXPECT_EQ(editor.ui.PopupOtherFile->text(), GetParam().otherFile);
    EXPECT_EQ(editor.TaskCommand(), GetParam().command) << "an unchanged task gives back its text";
}

// Only an exact code selects a named task; other text counts as a program. " 8" with its leading
// blank opens as "other" with " 8" in the path field, and TaskCommand() must give back " 8", not
// "8".
INSTANTIATE_TEST_SUITE_P(Table, PopupOpenings,
                         ::testing::Values(Opening{"1", "shutdown", ""}, Opening{"2", "reboot", ""},
                                           Opening{"3", "logoff", ""},
                                           Opening{"4", "restart in MS-DOS", ""},
                                           Opening{"6", "restart", ""},
                                           Opening{"8", "start screen saver", ""},
                                           Opening{"/usr/bin/xterm", "other", "/usr/bin/xterm"},
                                           Opening{"5", "other", "5"}, Opening{"9", "other", "9"},
                                           Opening{" 8", "other", " 8"}));

// ---- Create / Modify ----

struct Edit {
    // Becomes the end of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* what;
    int row; // -1: Add
    const char* name;
    // Index into PopupTask, which is not the stored code: index 2 stores "4" and index 3 stores
    // "3".
    int task;
    const char* otherFile;
    const char* command; // what Commands holds for the entry afterwards
};

class PopupEdits : public PopupEditor, public ::testing::WithParamInterface<Edit> {};

TEST_P(PopupEdits, ChangeTheEntryListsAndTheGestureListsTogether) {
    const Edit& c = GetParam();
    // Two fixed choices come before the entries in a gesture list, so entry i has index i + 2.
    // Here 5 is entry 3, "Snapquit", and 4 is entry 2, "Reboot"; 0 and 1 are the fixed choices.
    setEntries(kDefaults, {0, 5, 1, 4});
    // The expected lists start as copies of the current ones. Add appends at the end and Modify
    // replaces in place, so no entry changes its row and the gesture indexes above stay right.
    QStringList wantNames = names(), wantCommands = commands();
    if (c.row < 0) {
        wantNames << c.name;
        wantCommands << c.command;
    } else {
        wantNames[c.row] = c.name;
        wantCommands[c.row] = c.command;
    }
    PopupFrm& editor = open(c.row);
    QPointer<PopupFrm> watch(&editor);
    editor.ui.PopupName->setText(c.name);
    editor.ui.PopupTask->setCurrentIndex(c.task);
    // Set for the coded tasks as well, which lets AddCodeIgnoresPath show that the path is left
    // out of the command.
    editor.ui.PopupOtherFile->setText(c.otherFile);

    editor.Command1_Click();

    EXPECT_EQ(names(), wantNames);
    EXPECT_EQ(commands(), wantCommands);
    expectListsInStep();
    EXPECT_EQ(gestures(), (Gestures{0, 5, 1, 4})) << "no gesture choice changes";
    // For Add the row is -1, so this also checks that a new entry does not become selected.
    EXPECT_EQ(SelectedEntry(), c.row) << "a modified entry stays selected";
    EXPECT_TRUE(p.named("messageBox").empty());
    // Checked before the deferred deletion runs: OpenPopupFrm() must be null and the Configure
    // window back as soon as the click handler returns.
    expectEditorClosed();
    EXPECT_TRUE(gone(watch));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PopupEdits, ::testing::Values(
    Edit{"AddShutdown", -1, "Halt", 0, "", "1"},
    Edit{"AddReboot", -1, "R", 1, "", "2"},
    Edit{"AddMsDos", -1, "D", 2, "", "4"},
    Edit{"AddLogoff", -1, "L", 3, "", "3"},
    Edit{"AddRestart", -1, "W", 4, "", "6"},
    Edit{"AddSaver", -1, "S", 5, "", "8"},
    Edit{"AddProgram", -1, "Term", kOtherTask, "/usr/bin/xterm", "/usr/bin/xterm"},
    // A path left in the field while another task is chosen is not stored.
    Edit{"AddCodeIgnoresPath", -1, "X", 5, "/usr/bin/xterm", "8"},
    // Taken as typed: duplicates and blanks are the user's business.
    Edit{"AddDuplicateName", -1, "Reboot", 1, "", "2"},
    Edit{"AddBlank", -1, " ", 0, "", "1"},
    // The left double click stays on the renamed entry.
    Edit{"RenameBound", 3, "Power off", 1, "", "2"},
    Edit{"ToProgram", 2, "Files", kOtherTask, "/usr/bin/xfe", "/usr/bin/xfe"},
    Edit{"OtherCode", 1, "Saver", 5, "", "8"},
    Edit{"UnchangedIsKept", 0, "Logoff", 3, "", "3"}),
    [](const auto& info) { return std::string(info.param.what); });
// clang-format on

TEST_F(PopupEditor, TheFifthEntryIsTheLast) {
    // The four default entries are loaded, so this Create makes the fifth.
    PopupFrm& editor = open();
    editor.ui.PopupName->setText("Fifth");
    editor.Command1_Click();
    ASSERT_EQ(names().size(), 5);
    p.calls.clear();
    // Called directly because open() expects an editor and dereferences it, and here none may
    // appear.
    Add_Click();
    expectOneBox(kListFullMessage, 48);
    EXPECT_EQ(OpenPopupFrm(), nullptr);
    EXPECT_EQ(names().size(), 5);
}

// One row of the refusal table: what is typed into the editor opened on row, and the text of the
// message box that must answer it.
struct Refused {
    const char* what;
    int row;
    const char* name;
    int task;
    const char* otherFile;
    const char* text;
};

class PopupEditorRefusals : public PopupEditor, public ::testing::WithParamInterface<Refused> {};

TEST_P(PopupEditorRefusals, KeepTheEditorOpenAndTheListsAsTheyWere) {
    const Refused& c = GetParam();
    PopupFrm& editor = open(c.row);
    // Taken after open(), which changes the selection; an earlier snapshot could differ for that
    // reason alone.
    const Snapshot before = snapshot();
    editor.ui.PopupName->setText(c.name);
    editor.ui.PopupTask->setCurrentIndex(c.task);
    editor.ui.PopupOtherFile->setText(c.otherFile);

    editor.Command1_Click();

    expectOneBox(c.text, 0);
    EXPECT_TRUE(snapshot() == before);
    expectEditorOpen(c.row < 0 ? "add" : "mod");
    EXPECT_EQ(OpenPopupFrm(), &editor);
    EXPECT_EQ(editor.ui.PopupName->text(), c.name) << "what was typed stays";
}

const char kBlank[] = "'Name of Menu Item' cannot be blank!";
const char kBrowse[] =
    "You must click the 'Browse' button to choose the file you want Snapquit to run.";

// ModBlank gives a path along with the "other" task, so the empty name is the only thing left to
// refuse.
INSTANTIATE_TEST_SUITE_P(
    Table, PopupEditorRefusals,
    ::testing::Values(Refused{"AddBlank", -1, "", 0, "", kBlank},
                      Refused{"ModBlank", 2, "", kOtherTask, "/x", kBlank},
                      Refused{"AddNoPath", -1, "Term", kOtherTask, "", kBrowse},
                      Refused{"ModNoPath", 1, "Term", kOtherTask, "", kBrowse}),
    [](const auto& info) { return std::string(info.param.what); });

// The page is disabled while the editor is open; should its lists change all the same, Create
// neither grows them past five nor writes to an entry that is no longer there.
struct Stale {
    const char* what;
    int row;
    // The entries that replace the page's lists once the editor is already open.
    std::vector<Entry> meanwhile;
    QString text;
    int flags;
};

class PopupStaleEdits : public PopupEditor, public ::testing::WithParamInterface<Stale> {};

TEST_P(PopupStaleEdits, AreRefusedAndLeaveTheEditorOpen) {
    const Stale& c = GetParam();
    PopupFrm& editor = open(c.row);
    // Also clears the selection. Gesture index 2 is the first entry, the highest index that still
    // exists when ModifyGone leaves a single entry.
    setEntries(c.meanwhile, {0, 2, 1, 0});
    const Snapshot before = snapshot();
    // Replacing the entries runs the page's click handler, and expectOneBox counts every box since
    // the last clear.
    p.calls.clear();

    // The fields keep what the editor opened with, so the name is not blank and the refusal comes
    // from the changed lists. ModifyGone was opened on row 3, while only row 0 is left.
    editor.Command1_Click();

    expectOneBox(c.text, c.flags);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(OpenPopupFrm(), &editor);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PopupStaleEdits,
    ::testing::Values(
        Stale{"AddIntoFull",
              -1,
              {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "6"}},
              kListFullMessage,
              48},
        Stale{"ModifyGone", 3, {{"A", "1"}}, "You must select a menu item to modify.", 0}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- Cancel, in every way the user has ----

enum class Way { Button, Escape, CloseBox, EnterCreates };

class PopupLeaving : public PopupEditor, public ::testing::WithParamInterface<Way> {};

TEST_P(PopupLeaving, BringsTheConfigureWindowBack) {
    PopupFrm& editor = open(1);
    QPointer<PopupFrm> watch(&editor);
    editor.ui.PopupName->setText("Changed");
    editor.ui.PopupTask->setCurrentIndex(5);
    // Taken after the typing: the edits live in the editor's own fields, and the page's lists must
    // not follow them until Create.
    const Snapshot before = snapshot();
    QCloseEvent close;
    switch (GetParam()) {
    case Way::Button:
        QTest::mouseClick(editor.ui.Command2, Qt::LeftButton);
        break;
    case Way::Escape:
        QTest::keyClick(&editor, Qt::Key_Escape);
        break;
    case Way::CloseBox:
        // Marks the event as coming from the window system, as a click on the close box would. It
        // goes through notify() because sendEvent() would clear the mark again.
        QSpontaneKeyEvent::setSpontaneous(&close);
        QApplication::instance()->notify(&editor, &close);
        break;
    case Way::EnterCreates:
        // Return in the name field must press the default button, Command1, so this is the one way
        // here that stores the edit.
        QTest::keyClick(editor.ui.PopupName, Qt::Key_Return);
        break;
    }
    if (GetParam() == Way::EnterCreates)
        EXPECT_EQ(names()[1], "Changed");
    else
        EXPECT_TRUE(snapshot() == before) << "nothing changes";
    expectEditorClosed();
    EXPECT_TRUE(gone(watch));
}

INSTANTIATE_TEST_SUITE_P(Ways, PopupLeaving,
                         ::testing::Values(Way::Button, Way::Escape, Way::CloseBox,
                                           Way::EnterCreates));

// The editor holds the focus while the Configure window steps aside: the menu's "Configure"
// brings the editor forward, and the edit and the window's state stay as they were.
TEST_F(PopupEditor, ConfigureWhileTheEditorIsOpenBringsTheEditorForward) {
    for (int row : {-1, 1}) {
        PopupFrm& editor = open(row);
        editor.ui.PopupName->setText("Half typed");
        // Another window takes the activation first; otherwise the editor would already be active
        // and the checks below would prove nothing.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        const QString timeCheck = form3().TimeCheck;

        OpenConfigure();

        expectEditorOpen(row < 0 ? "add" : "mod");
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor)) << row;
        EXPECT_EQ(QApplication::activeWindow(), &editor) << row;
        EXPECT_EQ(editor.ui.PopupName->text(), "Half typed");
        EXPECT_EQ(form3().TimeCheck, timeCheck);
        // This local hides the fixture's gone(), hence the qualified call below.
        QPointer<PopupFrm> gone = &editor;
        // The editor has to be closed before the next pass can open one on the other row.
        editor.Command2_Click();
        expectEditorClosed();
        EXPECT_TRUE(PopupEditor::gone(gone));
    }
}

TEST_F(PopupEditor, AnyOtherCloseSimplyCloses) {
    QPointer<PopupFrm> watch(&open());
    const Snapshot before = snapshot();
    // Unlike the close box case, close() sends an event that is not marked spontaneous. Only the
    // editor's going and the unchanged lists are checked here, not the Configure window's return.
    watch->close();
    EXPECT_TRUE(gone(watch));
    EXPECT_EQ(OpenPopupFrm(), nullptr);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(PopupEditor, EveryOpeningStartsAfresh) {
    PopupFrm& first = open(3);
    first.ui.PopupTask->setCurrentIndex(6);
    first.ui.PopupOtherFile->setText("/bin/true");
    // Called by hand so that the test need not wait for the 500 ms interval; it lets the first
    // editor react to the chosen task before it is cancelled.
    first.Timer1_Timer();
    first.Command2_Click();
    PopupFrm& second = open();
    // The addresses can be compared because the first editor's deletion is still pending. Once
    // gone() had run, the second could be given the same memory.
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.ui.PopupName->text(), "Menu Item");
    EXPECT_EQ(second.ui.PopupTask->currentIndex(), 0);
    EXPECT_EQ(second.ui.PopupOtherFile->text(), "");
    EXPECT_FALSE(second.ui.PopupFrame->isEnabled());
    EXPECT_EQ(second.ui.Command1->text(), "C&reate");
}

} // namespace
} // namespace sq
