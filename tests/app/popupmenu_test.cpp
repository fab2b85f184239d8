/*
 * Drives the tray's popup menu from a saved set of defaults and checks what it shows and what each
 * choice sets off. The fixture's p stands in for the platform: it records calls such as
 * startProgram, shellOpen and messageBox, and the tests give it answers and a menu choice
 * beforehand. Entries are run through RunMenuEntry, through ShowPopupMenu or through the callback
 * given to tray hosts, and ends() tells whether that ended the program. Edits in form3's controls
 * are live settings, while the menu's captions and visibility wait for SaveSettings.
 */
#include "about/about.h"
#include "about/form1.h"
#include "app/popupmenu.h"
#include "settings/saveflow.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace sq {
namespace {

class PopupMenuTest : public AppFixture {
protected:
    // Every test starts with the icon in the tray and the defaults saved. The recorded calls are
    // cleared last; otherwise those made by this setup would be counted by tests that look for the
    // first call or for none.
    PopupMenuTest() {
        TrayRecord().cbSize = 88;
        AddIcon();
        GetSettings();
        ResetDefaults();
        p.answers = {};
        SaveSettings();
        p.calls.clear();
    }
    // Reads the menu as a user would see it: hidden actions are skipped and a separator becomes
    // "-", so one list comparison covers order, visibility and text.
    QStringList shownCaptions() const {
        QStringList out;
        for (QAction* a : tbm->mnuShell.actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    }
};

// Bold follows the left double click. Its default position is 5, and the list's entries start at
// position 2, so 5 - 2 = 3 picks the fourth entry, Snapquit.
TEST_F(PopupMenuTest, DefaultMenuReadsInOrderWithSnapquitBold) {
    EXPECT_EQ(shownCaptions(), (QStringList{"About Snapquit", "Configure", "Help", "Close", "-",
                                            "Logoff", "MS-DOS Mode", "Reboot", "Snapquit"}));
    QAction* bold = DefaultMenuEntry();
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->text(), "Snapquit");
}

// Positions 0 and 1 come before the list's entries, and -1 is a combo box with nothing selected,
// so none of them may be turned into an index into the menu. Inside the loop p is the position and
// hides the fixture's p.
TEST_F(PopupMenuTest, NoBoldEntryWhenTheLeftDoubleClickRunsNoEntry) {
    for (int p : {0, 1, -1}) {
        form3().ui.l2combo->setCurrentIndex(p);
        EXPECT_EQ(DefaultMenuEntry(), nullptr) << p;
    }
}

// Unticking the box alone must leave the entry visible; the save is what hides it. Ticking and
// saving again shows that the entry comes back.
TEST_F(PopupMenuTest, HelpEntryFollowsTheSavedSettingOnly) {
    form3().ui.HelpChk->setChecked(false);
    EXPECT_TRUE(tbm->mnuHELP->isVisible());
    EXPECT_TRUE(SaveSettings());
    EXPECT_FALSE(shownCaptions().contains("Help"));
    form3().ui.HelpChk->setChecked(true);
    EXPECT_TRUE(SaveSettings());
    EXPECT_TRUE(shownCaptions().contains("Help"));
}

// One command typed for the first entry and what running it must lead to. The outcome is a short
// text built from the recorded calls, with "407" standing for the message box about an internal
// variable.
struct EntryCase {
    const char* command;
    const char* outcome; // "companion /X", "logoff", "saver", "open <text>", "407"
};

class Entries : public PopupMenuTest, public ::testing::WithParamInterface<EntryCase> {};

// A built-in command counts when its text matches exactly. " 8" with a leading space is no longer
// the screen saver and is opened like a path, which gives "open" plus a space plus " 8", hence the
// two spaces in the table.
TEST_P(Entries, CompareTheirCommandAsText) {
    const EntryCase& c = GetParam();
    WriteRecordingStub(p.programFolder(), "sq5dll");
    const QString saver = WriteRecordingStub(p.programFolder(), "saver");
    form3().ui.SSfile->setText(saver);
    form3().ui.Commands->item(0)->setText(c.command);
    const bool ended = ends([&] { RunMenuEntry(tbm->mnu[0]); });
    QString outcome;
    // The first call that is recognised decides the outcome; the loop stops on the next pass, so
    // later calls such as those of the shutdown cannot overwrite it.
    for (const auto& call : p.calls) {
        if (!outcome.isEmpty())
            break;
        // This has to come before the general startProgram case, or the saver would be taken for
        // the companion. For the companion, mid(2) drops the program's path and the argument after
        // it, leaving the switch, such as "/S".
        if (call.name == "startProgram" && call.args[0] == saver)
            outcome = "saver";
        else if (call.name == "startProgram")
            outcome = "companion " + call.args.mid(2).join(' ');
        else if (call.name == "exitWindows")
            outcome = "logoff";
        else if (call.name == "shellOpen")
            outcome = "open " + call.args[0];
        else if (call.name == "messageBox" && call.args[0].contains("internal variable"))
            outcome = "407";
    }
    EXPECT_EQ(outcome, c.outcome);
    // Opening something or starting the saver leaves the program running. The companion, a logoff
    // and error 407 end it.
    EXPECT_EQ(ended, !outcome.startsWith("open") && outcome != "saver");
}

INSTANTIATE_TEST_SUITE_P(Table, Entries,
                         ::testing::Values(EntryCase{"1", "companion /S"},
                                           EntryCase{"2", "companion /R"}, EntryCase{"3", "logoff"},
                                           EntryCase{"4", "companion /D"}, EntryCase{"5", "407"},
                                           EntryCase{"6", "companion /W"}, EntryCase{"8", "saver"},
                                           EntryCase{"7", "open 7"}, EntryCase{" 8", "open  8"},
                                           EntryCase{"/usr/bin/tool", "open /usr/bin/tool"}));

// Nothing is saved before the entry runs, so the new command is already used while the menu still
// reads "Logoff". The caption changes with the save.
TEST_F(PopupMenuTest, EntryCommandsFollowTheListAtOnceButNamesOnlyAfterSave) {
    form3().ui.PopupL->item(0)->setText("Renamed");
    form3().ui.Commands->item(0)->setText("/usr/bin/renamed");
    EXPECT_EQ(tbm->mnu[0]->text(), "Logoff");
    RunMenuEntry(tbm->mnu[0]);
    EXPECT_EQ(p.named("shellOpen").at(0).args[0], "/usr/bin/renamed");
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(tbm->mnu[0]->text(), "Renamed");
}

// The program folder has no sqhd.hlp here, so the click ends in a message box and no help call is
// made. value(0) gives an empty text when there is no box, so the comparison then fails instead of
// reading past the list.
TEST_F(PopupMenuTest, HelpWithoutTheFileIsError507AndGoesOn) {
    EXPECT_FALSE(ends([] { mnuHELP_Click(); }));
    EXPECT_EQ(p.boxTexts().value(0),
              "An error has occurred. Snapquit find the Snapquit Help Desk.  It should have been "
              "at " +
                  p.programFolder() +
                  "/sqhd.hlp but could not be started.  You may need to "
                  "reinstall Snapquit and/or the Snapquit Help Desk.  Press 'F1' now for help with "
                  "Snapquit errors.");
    EXPECT_TRUE(p.named("showHelp").empty());
}

TEST_F(PopupMenuTest, HelpOpensTheWholeFileOrReports508) {
    // An empty file is enough, as the check is that it exists. Opened from the menu, help gets "0"
    // where context help passes a topic number.
    QFile f(p.programFolder() + "/sqhd.hlp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    mnuHELP_Click();
    ASSERT_EQ(p.named("showHelp").size(), 1u);
    EXPECT_EQ(p.named("showHelp")[0].args, (QStringList{f.fileName(), "0"}));
    EXPECT_TRUE(p.named("messageBox").empty());
    // The file is there but the platform now fails to show it. No box had appeared until this
    // click, so index 1 is the second box of this failure.
    p.helpAnswer = false;
    mnuHELP_Click();
    EXPECT_EQ(p.boxTexts().value(1), "Snapquit will now continue normally after receiving error "
                                     "508 from module Snapquit:TBM:mnuHELP[91].");
}

// The fixture put the icon in the tray, so finding it gone shows that Close took it away.
TEST_F(PopupMenuTest, CloseEndsTheProgramAndTheIconGoes) {
    EXPECT_TRUE(ends([&] { RunMenuEntry(tbm->mnuC); }));
    EXPECT_FALSE(p.iconShown);
}

// The menu is the platform's to show (a real popup, or nothing where none can be had); what the
// user chose there runs after it closed, and closing it without a choice does nothing.
TEST_F(PopupMenuTest, ShownMenuRunsWhatWasChosenThere) {
    struct Case {
        const char* choice;
        const char* outcome; // "", "about", "configure", "ended"
    };
    for (const Case& c : {Case{"", ""}, Case{"About Snapquit", "about"},
                          Case{"Configure", "configure"}, Case{"Close", "ended"}}) {
        p.calls.clear();
        // The text of the entry the simulated user picks; the empty text closes the menu without a
        // choice.
        p.menuChoice = c.choice;
        const bool ended = ends([] { ShowPopupMenu(); });
        ASSERT_EQ(p.named("popupMenu").size(), 1u) << c.choice;
        // The platform gets the captions in menu order, with "*" in front of the entry to be drawn
        // bold.
        EXPECT_EQ(p.named("popupMenu")[0].args,
                  (QStringList{"About Snapquit", "Configure", "Help", "Close", "-", "Logoff",
                               "MS-DOS Mode", "Reboot", "*Snapquit"}))
            << c.choice;
        // The end of the program is looked at first, then the windows. OpenForm1() may be null, so
        // it is tested before its visibility.
        const QString outcome = ended                                     ? "ended"
                                : OpenForm1() && OpenForm1()->isVisible() ? "about"
                                : form3().isVisible()                     ? "configure"
                                                                          : "";
        EXPECT_EQ(outcome, c.outcome) << c.choice;
        // Both windows are put away, or the next case would find this one's window and report it
        // as its own outcome.
        if (Form1* about = OpenForm1())
            about->close();
        form3().hide();
    }
}

// Tray hosts that draw menus get this very menu while the right click shows it, and its
// entries run as the menu's own; with another binding they get none and pass the click on.
TEST_F(PopupMenuTest, TheMenuIsOfferedToTrayHostsWhileTheRightClickShowsIt) {
    EXPECT_EQ(p.trayMenu, &tbm->mnuShell) << "the right click shows the menu by default";
    ASSERT_TRUE(p.trayMenuRun);
    // Right click position 1 shows the menu. It comes up twice, so the menu is also seen to be
    // offered again after it was withdrawn.
    const struct {
        int rightClick;
        bool offered;
    } cases[] = {{0, false}, {2, false}, {1, true}, {3, false}, {1, true}};
    for (const auto& c : cases) {
        form3().ui.r1combo->setCurrentIndex(c.rightClick);
        // Yes to keeping a menu no gesture shows.
        p.answers = {Answer::Yes};
        ASSERT_TRUE(SaveSettings()) << c.rightClick;
        EXPECT_EQ(p.trayMenu, c.offered ? &tbm->mnuShell : nullptr) << c.rightClick;
        // A load gives the same answer as the save.
        GetSettings();
        EXPECT_EQ(p.trayMenu, c.offered ? &tbm->mnuShell : nullptr) << c.rightClick;
    }
    p.trayMenuRun(tbm->mnuGoFigure);
    EXPECT_TRUE(form3().isVisible());
    // Called through a copy, so the running callback stays alive even if closing the program
    // resets p.trayMenuRun.
    const auto run = p.trayMenuRun;
    EXPECT_TRUE(ends([&] { run(tbm->mnuC); }));
    EXPECT_FALSE(p.iconShown);
}

// Besides showing the window, the entry must leave TimeCheck and OldHr filled; with the defaults
// the fixture saved they read "1" and "12".
TEST_F(PopupMenuTest, ConfigureShowsTheWindowWithASnapshot) {
    RunMenuEntry(tbm->mnuGoFigure);
    EXPECT_TRUE(form3().isVisible());
    EXPECT_EQ(form3().TimeCheck, "1");
    EXPECT_EQ(form3().OldHr, "12");
}

} // namespace
} // namespace sq
