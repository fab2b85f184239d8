// The popup page's buttons: their refusals, Remove and the two moves, with the gesture lists
// following every change.
#include "tests/popup/popupfixture.h"

#include <QPushButton>

namespace sq {
namespace {

// Five entries fill the list: AddFull and the wiring test rely on Add being refused with
// kListFullMessage here.
const std::vector<Entry> kFive = {
    {"Logoff", "3"}, {"MS-DOS Mode", "4"}, {"Reboot", "2"}, {"Snapquit", "1"}, {"Editor", "/x"}};
// Choices for left click, left double click, right click and right double click, in that order.
// Choices 0 and 1 are fixed, so an entry's choice is its row plus 2: the 5 is row 3, "Snapquit".
constexpr Gestures kDefaultGestures = {0, 5, 1, 0};

// ---- PopupRefusals: a message, and nothing changes ----

struct Refusal {
    const char* what;
    std::vector<Entry> entries;
    // The row selected before the handler runs; -1 means that none is.
    int selected;
    void (*handler)();
    QString text;
    int flags;
};

class PopupRefusals : public PopupFixture, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PopupRefusals, ShowTheirMessageAndChangeNothing) {
    const Refusal& c = GetParam();
    setEntries(c.entries, kDefaultGestures);
    select(c.selected);
    // Taken after the entries and the selection are set, so that only what the handler does can
    // make a difference.
    const Snapshot before = snapshot();
    // Drops the calls made while setting up, so that the one box expected below can only come from
    // the handler.
    p.calls.clear();

    c.handler();

    expectOneBox(c.text, c.flags);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(OpenPopupFrm(), nullptr) << "the editor does not open";
    // A refusal has to return before any of the state for an open editor is set: no mode in
    // AddMod, the main window still enabled, no busy state left over.
    EXPECT_EQ(form3().AddMod, "");
    EXPECT_TRUE(form3().isEnabled());
    EXPECT_EQ(p.busyDepth, 0);
}

const char kNoModify[] = "You must select a menu item to modify.";
const char kNoRemove[] = "You must select a menu item to remove.";
const char kNoMove[] = "You must select a menu item to move.";

// The two "Only" rows cover a list whose single entry is first and last at once, so row 0 is
// refused in both directions. AddFull has a valid selection, which shows that the refusal comes
// from the number of entries.
INSTANTIATE_TEST_SUITE_P(
    Table, PopupRefusals,
    ::testing::Values(
        Refusal{"ModifyNone", kDefaults, -1, Modify_Click, kNoModify, 0},
        Refusal{"RemoveNone", kDefaults, -1, Remove_Click, kNoRemove, 0},
        Refusal{"UpNone", kDefaults, -1, MoveUpBt_Click, kNoMove, 0},
        Refusal{"DownNone", kDefaults, -1, MoveDnBt_Click, kNoMove, 0},
        Refusal{"RemoveFromEmpty", {}, -1, Remove_Click, kNoRemove, 0},
        Refusal{"UpFirst", kDefaults, 0, MoveUpBt_Click,
                "This item (Logoff) is already at the top of the list and cannot be moved up "
                "any further.",
                0},
        Refusal{"DownLast", kDefaults, 3, MoveDnBt_Click,
                "This item (Snapquit) is already at the bottom of the list and cannot be moved "
                "down any further.",
                0},
        Refusal{"UpSingle",
                {{"Only", "8"}},
                0,
                MoveUpBt_Click,
                "This item (Only) is already at the top of the list and cannot be moved up any "
                "further.",
                0},
        Refusal{"DownSingle",
                {{"Only", "8"}},
                0,
                MoveDnBt_Click,
                "This item (Only) is already at the bottom of the list and cannot be moved down "
                "any further.",
                0},
        Refusal{"AddFull", kFive, 2, Add_Click, kListFullMessage, 48}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- Remove ----

struct Removal {
    const char* what;
    int row;
    Gestures before;
    std::vector<const char*> names;
    // The expected choices once the list is shorter; -1 is a gesture with no choice.
    Gestures after;
};

class PopupRemoves : public PopupFixture, public ::testing::WithParamInterface<Removal> {};

TEST_P(PopupRemoves, DropTheEntryAndKeepEveryOtherGestureOnItsEntry) {
    const Removal& c = GetParam();
    setEntries(kDefaults, c.before);
    // The entry names each surviving gesture is on, read before the removal.
    std::array<QString, 4> boundTo;
    // A gesture on the removed entry is skipped and its string stays null, which the check further
    // down reads as "do nothing". With row 3 that is a gesture at choice 5.
    for (int g = 0; g < 4; ++g)
        if (c.before[g] != c.row + 2)
            boundTo[g] = GestureLists()[g]->itemText(c.before[g]);
    select(c.row);
    p.calls.clear();

    Remove_Click();

    QStringList want;
    for (const char* n : c.names)
        want << n;
    EXPECT_EQ(names(), want);
    QStringList wantCommands;
    // Filtering by name drops exactly one command, because the names in kDefaults all differ.
    for (const Entry& e : kDefaults)
        if (QString(e.name) != kDefaults[c.row].name)
            wantCommands << e.command;
    EXPECT_EQ(commands(), wantCommands);
    expectListsInStep();
    EXPECT_EQ(gestures(), c.after);
    // A gesture without a choice has no text to compare, so -1 is left to the check of the indexes
    // above. The text check catches an index that is in range but names the wrong entry.
    for (int g = 0; g < 4; ++g)
        if (c.after[g] >= 0) {
            EXPECT_EQ(GestureLists()[g]->currentText(),
                      boundTo[g].isNull() ? QString("do nothing") : boundTo[g])
                << g;
        }
    EXPECT_EQ(SelectedEntry(), -1) << "no entry is selected afterwards";
    EXPECT_EQ(tab().Commands->currentRow(), -1);
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_EQ(p.busyDepth, 0);
}

// Each result follows from the removed entry's choice, row plus 2: a gesture on it becomes 0, a
// higher one drops by 1, and a lower one stays. In MiddleEntry row 1 is choice 3, so {2, 3, 4, 1}
// becomes {2, 0, 3, 1}.
INSTANTIATE_TEST_SUITE_P(
    Table, PopupRemoves,
    ::testing::Values(
        // The left double click was on "Snapquit": it does nothing now.
        Removal{"BoundEntry", 3, {0, 5, 1, 0}, {"Logoff", "MS-DOS Mode", "Reboot"}, {0, 0, 1, 0}},
        // Later entries follow their entry down; the removed one's gesture does nothing.
        Removal{"FirstEntry", 0, {3, 5, 1, 2}, {"MS-DOS Mode", "Reboot", "Snapquit"}, {2, 4, 1, 0}},
        // Earlier entries and the two fixed choices stay where they are.
        Removal{"MiddleEntry", 1, {2, 3, 4, 1}, {"Logoff", "Reboot", "Snapquit"}, {2, 0, 3, 1}},
        // A gesture with no choice keeps none.
        Removal{
            "NoChoice", 2, {-1, 5, 1, 4}, {"Logoff", "MS-DOS Mode", "Snapquit"}, {-1, 4, 1, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PopupFixture, RemovingEveryEntryLeavesTheFixedChoices) {
    for (int left = 4; left > 0; --left) {
        // Remove clears the selection, so row 0 has to be selected again each time or the next
        // call would be refused.
        select(0);
        Remove_Click();
        EXPECT_EQ(names().size(), left - 1);
        expectListsInStep();
    }
    // A gesture that began on choice 5 would pass through 4, 3 and 2 as the entries above it go,
    // then fall to 0 when its own is removed. The fixed choice 1 never shifts.
    EXPECT_EQ(gestures(), (Gestures{0, 0, 1, 0}));
}

// ---- Move Up and Move Down ----

struct Move {
    const char* what;
    std::vector<Entry> entries;
    Gestures before;
    int row;
    void (*handler)();
    std::vector<const char*> names;
    // Checked apart from the names, since a move has to carry name and command together; with two
    // equal names only the commands tell the entries apart.
    std::vector<const char*> commands;
    // The row the moved entry ends on: one less than row after Move Up, one more after Move Down.
    int selected;
    Gestures after;
};

class PopupMoves : public PopupFixture, public ::testing::WithParamInterface<Move> {};

TEST_P(PopupMoves, ExchangeNeighboursAndKeepGesturesByName) {
    const Move& c = GetParam();
    setEntries(c.entries, c.before);
    select(c.row);
    // Clears what the setup recorded, so a box found below must come from the move.
    p.calls.clear();

    c.handler();

    QStringList wantNames, wantCommands;
    for (const char* n : c.names)
        wantNames << n;
    for (const char* n : c.commands)
        wantCommands << n;
    EXPECT_EQ(names(), wantNames);
    EXPECT_EQ(commands(), wantCommands);
    EXPECT_EQ(SelectedEntry(), c.selected) << "the moved entry stays selected";
    EXPECT_EQ(tab().Commands->currentRow(), c.selected);
    expectListsInStep();
    // Choices are compared as numbers, so a gesture that stays on its entry must change its index
    // when that entry moves: "Reboot" going from row 2 to row 1 takes its gesture from 4 to 3.
    EXPECT_EQ(gestures(), c.after);
    EXPECT_TRUE(p.named("messageBox").empty()) << "no error from the rebuild";
    EXPECT_EQ(p.busyDepth, 0);
}

// Rows 1 and 2, choices 3 and 4, share a name but not a command, so a gesture looked up again by
// name cannot tell them apart.
const std::vector<Entry> kTwoReboots = {
    {"Logoff", "3"}, {"Reboot", "2"}, {"Reboot", "/bin/reboot"}, {"Snapquit", "1"}};

// In SameNamesLandOnTheFirst "Snapquit" moves from choice 5 to 4 between the two "Reboot" entries,
// now at 3 and 5. Gestures at 3 and 4 both find the first, so {3, 4, 1, 5} becomes {3, 3, 1, 4}.
// In SameNamesMovedApart the first "Reboot" is at 2, so the gesture at 4 becomes 2.
INSTANTIATE_TEST_SUITE_P(Table, PopupMoves,
                         ::testing::Values(
                             // The right double click on "Reboot" is still on "Reboot", now at 3.
                             Move{"UpKeepsTheBinding",
                                  kDefaults,
                                  {0, 5, 1, 4},
                                  2,
                                  MoveUpBt_Click,
                                  {"Logoff", "Reboot", "MS-DOS Mode", "Snapquit"},
                                  {"3", "2", "4", "1"},
                                  1,
                                  {0, 5, 1, 3}},
                             Move{"DownKeepsBothNeighbours",
                                  kDefaults,
                                  {2, 5, 1, 3},
                                  0,
                                  MoveDnBt_Click,
                                  {"MS-DOS Mode", "Logoff", "Reboot", "Snapquit"},
                                  {"4", "3", "2", "1"},
                                  1,
                                  {3, 5, 1, 2}},
                             Move{"DownToTheEnd",
                                  kDefaults,
                                  {5, 4, 0, 1},
                                  2,
                                  MoveDnBt_Click,
                                  {"Logoff", "MS-DOS Mode", "Snapquit", "Reboot"},
                                  {"3", "4", "1", "2"},
                                  3,
                                  {4, 5, 0, 1}},
                             // Both gestures on a "Reboot" end up on the first of the two.
                             Move{"SameNamesLandOnTheFirst",
                                  kTwoReboots,
                                  {3, 4, 1, 5},
                                  3,
                                  MoveUpBt_Click,
                                  {"Logoff", "Reboot", "Snapquit", "Reboot"},
                                  {"3", "2", "1", "/bin/reboot"},
                                  2,
                                  {3, 3, 1, 4}},
                             Move{"SameNamesMovedApart",
                                  kTwoReboots,
                                  {4, 5, 0, 1},
                                  1,
                                  MoveUpBt_Click,
                                  {"Reboot", "Logoff", "Reboot", "Snapquit"},
                                  {"2", "3", "/bin/reboot", "1"},
                                  0,
                                  {2, 5, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- The page's wiring ----

struct Wire {
    const char* what;
    // A pointer to a member names the button without needing a window, so the table can be applied
    // to the window each test creates.
    QPushButton* Ui::Form3::*button;
    QString text;
};

class PopupWiring : public PopupFixture, public ::testing::WithParamInterface<Wire> {};

// On a window of its own, so that whatever else is connected to form3() does not count.
TEST_P(PopupWiring, EachButtonRunsItsHandlerOnce) {
    Form3 other;
    ConnectPopupTab(other);
    // With a full list and nothing selected, each of the five buttons ends in a refusal, so one
    // box is the trace of one handler run.
    setEntries(kFive, kDefaultGestures);
    p.calls.clear();
    (other.ui.*GetParam().button)->click();
    // Comparing the whole list also catches a button connected twice, which would leave two texts.
    EXPECT_EQ(p.boxTexts(), QStringList{GetParam().text});
}

INSTANTIATE_TEST_SUITE_P(Table, PopupWiring,
                         ::testing::Values(Wire{"Add", &Ui::Form3::Add, kListFullMessage},
                                           Wire{"Modify", &Ui::Form3::Modify, kNoModify},
                                           Wire{"Remove", &Ui::Form3::Remove, kNoRemove},
                                           Wire{"MoveUp", &Ui::Form3::MoveUpBt, kNoMove},
                                           Wire{"MoveDown", &Ui::Form3::MoveDnBt, kNoMove}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PopupFixture, CommandsFollowsTheSelectedEntry) {
    // The order moves the selection up, then down, and last clears it with -1.
    for (int row : {2, 0, 3, -1}) {
        select(row);
        EXPECT_EQ(tab().Commands->currentRow(), row);
    }
}

TEST_F(PopupFixture, ADoubleClickOnAnEntryModifiesIt) {
    Form3 other;
    ConnectPopupTab(other);
    select(2);
    // The new window's own list needs an item only so that the signal has one to carry. The entry
    // that gets modified is the one selected in form3(), row 2, although this item is at row 0.
    other.ui.PopupL->addItem("Reboot");
    emit other.ui.PopupL->itemDoubleClicked(other.ui.PopupL->item(0));
    expectEditorOpen("mod");
    EXPECT_EQ(OpenPopupFrm()->ui.PopupName->text(), "Reboot");
}

} // namespace
} // namespace sq
