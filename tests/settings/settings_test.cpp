/*
 * Checks how stored settings reach the form, the popup menu and the tray icon, and what a save
 * writes back. A typical test fills the store, loads it with GetSettings, changes widgets or calls
 * ResetDefaults, then saves and compares stored strings, widgets and message boxes. Gesture
 * numbers run through many cases: a list starts with two fixed choices, so the entry in slot n has
 * index n + 2, and that index is what the store holds. Answers to a question that a save may ask
 * have to be queued before the save.
 */
#include "platform/handles.h"
#include "settings/apply.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTabWidget>

#include <cerrno>
#include <cstring>

namespace sq {
namespace {

class SettingsTest : public AppFixture {
protected:
    SettingsTest() {
        TrayRecord().cbSize = 88;
        // The icon is up before a test body starts, so the tests can look at the shown icon and
        // tip straight after a load or save.
        AddIcon();
    }
    QStringList items(const QComboBox* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    QStringList items(const QListWidget* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Skips hidden actions, so an empty result means that nothing is visible, not that the menu
    // has no actions.
    QStringList shownMenuEntries() const {
        QStringList out;
        for (QAction* a : tbm->mnu)
            if (a->isVisible())
                out << a->text();
        return out;
    }
    // Also fails the test if the save ends the program; the result then stays false. Tests that
    // expect such an end call ends() themselves.
    bool save() {
        bool result = false;
        EXPECT_FALSE(ends([&] { result = SaveSettings(); }));
        return result;
    }
};

TEST_F(SettingsTest, EmptyStoreLoadsTheDesignState) {
    GetSettings();
    Ui::Form3& ui = form3().ui;
    EXPECT_EQ(Copy().oldver, "wel");
    for (QComboBox* list : GestureLists()) {
        EXPECT_EQ(items(list), (QStringList{"do nothing", "display popup menu"}));
        // With nothing stored the list has no selection at all. Index 0 would be a real choice,
        // "do nothing".
        EXPECT_EQ(list->currentIndex(), -1);
    }
    EXPECT_EQ(ui.PopupL->count(), 0);
    EXPECT_EQ(ui.Commands->count(), 0);
    EXPECT_TRUE(shownMenuEntries().isEmpty());
    EXPECT_FALSE(ui.PromptOnSD->isChecked());
    EXPECT_TRUE(ui.SplashShut->isChecked());
    EXPECT_TRUE(ui.SSfile->text().isEmpty());
    EXPECT_TRUE(ui.HelpChk->isChecked());
    EXPECT_TRUE(tbm->mnuHELP->isVisible());
    EXPECT_EQ(ui.sqwin->text(), "c:\\windows");
    EXPECT_EQ(ui.msdosfile->text(), "Exit To Dos.pif");
    EXPECT_TRUE(ui.red->isChecked());
    EXPECT_EQ(p.shownTip, "Snapquit");
}

// The stored keys, then the expected ticks of PromptOnSD and HelpChk; the second also tells
// whether the help entry shows in the menu.
struct LoadCase {
    std::map<QString, QString> stored;
    bool prompt;
    bool help;
};

class Loads : public SettingsTest, public ::testing::WithParamInterface<LoadCase> {};

// The two boxes lean opposite ways. In these cases only "y" ticks the prompt, so "Y" and "yes"
// leave it clear, while only "0" clears the help box, and a missing key or "2" leaves it ticked.
TEST_P(Loads, TickOnlyOnTheExactTexts) {
    store(GetParam().stored);
    GetSettings();
    EXPECT_EQ(form3().ui.PromptOnSD->isChecked(), GetParam().prompt);
    EXPECT_EQ(form3().ui.HelpChk->isChecked(), GetParam().help);
    EXPECT_EQ(tbm->mnuHELP->isVisible(), GetParam().help);
}

INSTANTIATE_TEST_SUITE_P(Table, Loads,
                         ::testing::Values(LoadCase{{{"sqprompt", "y"}}, true, true},
                                           LoadCase{{{"sqprompt", "Y"}}, false, true},
                                           LoadCase{{{"sqprompt", "yes"}}, false, true},
                                           LoadCase{{{"sqhelpmnustr", "0"}}, false, false},
                                           LoadCase{{{"sqhelpmnustr", "1"}}, false, true},
                                           LoadCase{{{"sqhelpmnustr", "2"}}, false, true},
                                           LoadCase{{}, false, true}));

TEST_F(SettingsTest, DefaultsThenSaveStoreTheTwentyKeysAndApplyThem) {
    // ResetDefaults has to replace the colour and the entry name but leave the saver path alone,
    // so all three start with values that differ from the defaults.
    store({{"sqssstr", "/usr/lib/saver"}, {"sqiconstr", "blue"}, {"sqpop0", "Old"}});
    GetSettings();
    ResetDefaults();
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sqssstr"), "/usr/lib/saver");
    EXPECT_EQ(stored("sqpop0"), "Logoff");
    // The four default entries fill slots 0 to 3, and the fifth slot is still written, as empty.
    EXPECT_EQ(stored("sqpop4"), "");
    EXPECT_EQ(stored("sqiconstr"), "red");
    const auto writes = p.named("saveSetting");
    QStringList keys;
    for (const auto& w : writes)
        keys << w.args[0];
    // Comparing the whole list catches a key that is missing, written twice or out of order.
    EXPECT_EQ(keys, SaveOrder());
    EXPECT_EQ(p.named("saveSettings").size(), 1u) << "a save is one write of the store";
    EXPECT_EQ(shownMenuEntries(), (QStringList{"Logoff", "MS-DOS Mode", "Reboot", "Snapquit"}));
    EXPECT_EQ(items(form3().ui.l2combo), (QStringList{"do nothing", "display popup menu", "Logoff",
                                                      "MS-DOS Mode", "Reboot", "Snapquit"}));
    EXPECT_EQ(form3().ui.l2combo->currentText(), "Snapquit");
    // Equal cache keys mean shared image data, so this asks for the very picture of TaskPic1 and
    // not one that merely looks the same.
    EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), tbm->TaskPic1.picture.cacheKey());
}

TEST_F(SettingsTest, SaveWithThreeEntriesWritesEmptyTailSlots) {
    // Slots 3 and 4 start out filled, so a save that skipped unused slots would leave these old
    // texts behind and fail the test.
    store({{"sqpop3", "x"}, {"sqcom3", "y"}, {"sqpop4", "z"}, {"sqcom4", "w"}});
    GetSettings();
    ResetDefaults();
    Ui::Form3& ui = form3().ui;
    // takeItem passes ownership to the caller, hence the delete. Name and command belong together
    // by row, so both lists lose the same row.
    delete ui.PopupL->takeItem(3);
    delete ui.Commands->takeItem(3);
    EXPECT_TRUE(save());
    for (const char* key : {"sqpop3", "sqpop4", "sqcom3", "sqcom4"})
        EXPECT_EQ(stored(key), "") << key;
}

TEST_F(SettingsTest, NoWayToTheMenuAsksAndNoWritesNothing) {
    GetSettings();
    ResetDefaults();
    // This one change is enough to bring up the question, even though l2combo still names the
    // Snapquit entry after the reset.
    form3().ui.r1combo->setCurrentIndex(0);
    p.answers = {Answer::No};
    EXPECT_FALSE(save());
    // The question comes before the first write, so a No leaves the store untouched and shows the
    // form on its second tab.
    EXPECT_TRUE(p.named("saveSetting").empty());
    EXPECT_EQ(p.boxTexts(),
              QStringList{"Using the settings you chose, there is no way to access the "
                          "Configuration window (except for running Snapquit with the /C "
                          "argument).  Are you sure you want to continue?"});
    EXPECT_EQ(p.named("messageBox")[0].args[1], "292");
    EXPECT_EQ(form3().ui.SqTab->currentIndex(), 1);
    EXPECT_TRUE(form3().isVisible());

    // The form is unchanged since the No; only the answer differs, and now the same choices are
    // stored.
    p.answers = {Answer::Yes};
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sqr1str"), "0");
}

TEST_F(SettingsTest, ListWithoutSelectionKeepsItsStoredValue) {
    // "2" names A in slot 0, so it is still a valid choice. "1" in sqr1str keeps the popup menu
    // reachable, so no answer is queued here.
    store({{"sqiconstr", "red"},
           {"sqpop0", "A"},
           {"sqcom0", "1"},
           {"sqr1str", "1"},
           {"sql2str", "2"}});
    GetSettings();
    form3().ui.l2combo->setCurrentIndex(-1);
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sql2str"), "2");
}

// A gesture on an empty slot selects nothing; written back as it was, after the slots closed up
// it would name the entry that moved into its place.
TEST_F(SettingsTest, AGestureOnAnEmptySlotSavesAsDoNothing) {
    // Slot 2 is empty. "4" points at that slot (4 - 2), while "5" points at D in slot 3. Closing
    // up moves D to slot 2, where its index is 4, so an unchanged "4" in sql1str would suddenly
    // mean D.
    store({{"sqiconstr", "red"},
           {"sqverstr", "5100"},
           {"sqpop0", "A"},
           {"sqcom0", "3"},
           {"sqpop1", "B"},
           {"sqcom1", "4"},
           {"sqpop3", "D"},
           {"sqcom3", "2"},
           {"sqr1str", "1"},
           {"sql1str", "4"},
           {"sqr2str", "5"}});
    GetSettings();
    Ui::Form3& ui = form3().ui;
    EXPECT_EQ(ui.l1combo->currentIndex(), -1);
    EXPECT_EQ(ui.r2combo->currentText(), "D");
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sql1str"), "0");
    EXPECT_EQ(stored("sqr2str"), "4") << "D's new place";
    // The second load sees the "0" that was saved, so the list now shows a selection where the
    // first load left none.
    GetSettings();
    EXPECT_EQ(ui.l1combo->currentText(), "do nothing");
    EXPECT_EQ(ui.r2combo->currentText(), "D");
}

TEST_F(SettingsTest, BadStoredDataLoadsAndTheNextSaveIsClean) {
    // Slot 0 has neither name nor command and is dropped, slot 2 has only a command, and slot 4
    // has a very long name without a command. Of the gestures, "9" would be slot 7, beyond the
    // five slots, and "-1" and "abc" name no entry.
    store({{"sqiconstr", "red"},
           {"sqpop0", ""},
           {"sqcom0", ""},
           {"sqpop1", "B"},
           {"sqcom1", "2"},
           {"sqpop2", ""},
           {"sqcom2", "/usr/bin/x"},
           {"sqpop3", "D"},
           {"sqcom3", "1"},
           {"sql1str", "9"},
           {"sql2str", "-1"},
           {"sqr1str", "abc"},
           {"sqr2str", "5"},
           {"sqpop4", QString(100 * 1024, 'm')}});
    GetSettings();
    Ui::Form3& ui = form3().ui;
    // Slots close up; a command without a name keeps it, shown by its command.
    EXPECT_EQ(items(ui.PopupL), (QStringList{"B", "/usr/bin/x", "D", QString(100 * 1024, 'm')}));
    EXPECT_EQ(items(ui.Commands), (QStringList{"2", "/usr/bin/x", "1", ""}));
    EXPECT_EQ(ui.l1combo->currentIndex(), -1);
    EXPECT_EQ(ui.l2combo->currentIndex(), -1);
    EXPECT_EQ(ui.r1combo->currentIndex(), -1);
    // "5" named slot 3, which is now the third entry.
    EXPECT_EQ(ui.r2combo->currentText(), "D");

    // None of the gestures displays the popup menu, so a Yes is ready for the question about
    // reaching the Configuration window.
    p.answers = {Answer::Yes};
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sqpop0"), "B");
    EXPECT_EQ(stored("sqpop1"), "/usr/bin/x");
    EXPECT_EQ(stored("sqpop2"), "D");
    EXPECT_EQ(stored("sqpop3"), QString(100 * 1024, 'm'));
    // The long name moved from slot 4 to slot 3. Its old slot has to be emptied, or the next load
    // would show the entry twice.
    EXPECT_EQ(stored("sqpop4"), "");
    EXPECT_EQ(stored("sql1str"), "0");
    EXPECT_EQ(stored("sql2str"), "0");
    EXPECT_EQ(stored("sqr1str"), "0");
    // D is now in slot 2, so its index is 2 + 2 = 4.
    EXPECT_EQ(stored("sqr2str"), "4");
}

TEST_F(SettingsTest, FileOfRandomBytesLoadsAndIsReplacedByAValidSave) {
    // Opening a QFile for writing does not create missing folders.
    QDir().mkpath(QFileInfo(p.storeFile()).absolutePath());
    QFile f(p.storeFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray junk(4096, '\0');
    // The fixed seed produces the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(42);
    for (char& c : junk)
        c = static_cast<char>(gen.bounded(256));
    f.write(junk);
    // Closing flushes the bytes, so the load below sees the whole file.
    f.close();
    EXPECT_FALSE(ends([] { GetSettings(); }));
    ResetDefaults();
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sqpop3"), "Snapquit");
    EXPECT_EQ(stored("sql2str"), "5");
    // The file it could not understand is kept whole, and the user told once.
    QFile aside(p.storeFile() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), junk);
    EXPECT_EQ(p.boxTexts(), (QStringList{"Snapquit could not understand its settings file, so it "
                                         "has kept that file unchanged as " +
                                         p.storeFile() + ".damaged and started new settings."}));
    // By now the file is a valid one, so a second save must not report damage again; the count
    // stays at one box.
    EXPECT_TRUE(save());
    EXPECT_EQ(p.boxTexts().size(), 1);
}

TEST_F(SettingsTest, ASaveKeepsWhatTheFileHoldsBesidesItsKeys) {
    // The file is built from three pieces so that the checks can show where the save added text:
    // only between ours and tail. The tail starts with a line that is no key at all, still inside
    // [Configuration], and goes on with a sqpop0 of another section.
    const QByteArray head = "# my notes\n[General]\ntheme=dark\n\n[Configuration]\n"
                            "sqverstr=5100\nsqpathstr=/opt/snapquit\n";
    const QByteArray ours = "sqiconstr=blue\nsqpop0=Mine\nsqcom0=2\nsqr1str=1\nfuturekey=42\n";
    // The keys the file lacks go after the section's last key.
    const QByteArray tail = "no equals here\n[Other]\nsqpop0=not ours\n";
    QDir().mkpath(QFileInfo(p.storeFile()).absolutePath());
    {
        // The inner block destroys f, which closes and flushes the file before GetSettings reads
        // it.
        QFile f(p.storeFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head + ours + tail);
    }
    GetSettings();
    form3().ui.PromptOnSD->setChecked(true);
    EXPECT_TRUE(save());
    QFile f(p.storeFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray now = f.readAll();
    // The values in ours were loaded and not changed, so their lines have to come through exactly,
    // with futurekey among them.
    EXPECT_TRUE(now.startsWith(head + ours)) << now.constData();
    EXPECT_TRUE(now.endsWith(tail)) << now.constData();
    EXPECT_EQ(stored("sqprompt"), "y");
    EXPECT_EQ(stored("sqverstr"), "5100");
    EXPECT_EQ(stored("sqpathstr"), "/opt/snapquit");
    // One line without an equals sign does not count as damage, unlike the random bytes of the
    // earlier test.
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

TEST_F(SettingsTest, StoreUnwritableOnSaveIsFatalError408) {
    GetSettings();
    ResetDefaults();
    // Set only after the load and the reset, so the save is the step that fails.
    p.refuseWrites = true;
    EXPECT_TRUE(ends([] { SaveSettings(); }));
    // The first box describes the error and the second announces the end. value() gives an empty
    // string when there is no second box, so the test fails there instead of crashing.
    EXPECT_EQ(p.boxTexts().value(1), "Error 408 occurred in module Snapquit:SaveSettings[1].  "
                                     "Snapquit has closed unexpectedly.");
    EXPECT_FALSE(p.iconShown);
}

// A save the system refuses: the box names what could not be written and says why.
TEST_F(SettingsTest, StoreUnwritableOnSaveNamesTheFileAndTheReason) {
    GetSettings();
    ResetDefaults();
    const QString folder = p.configFolder() + "/Snapquit";
    // removeRecursively also succeeds when the folder does not exist, so this holds whether or not
    // something created it before.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file takes the folder's name, so any path below it fails with ENOTDIR, the reason
    // that the first box has to quote.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(ends([] { SaveSettings(); }));
    EXPECT_EQ(p.boxTexts().value(0), "An error has occurred. " + StoreMessage() +
                                         ".  Press 'F1' now for help with Snapquit errors.\n\n" +
                                         folder + ": " + std::strerror(ENOTDIR));
    EXPECT_EQ(p.boxTexts().value(1), "Error 408 occurred in module Snapquit:SaveSettings[1].  "
                                     "Snapquit has closed unexpectedly.");
}

TEST_F(SettingsTest, CustomColourWithoutAKnownPathShowsRedWithoutAnError) {
    // The store asks for the custom icon, but this test never sets custfile, so the load has to
    // fall back to the red choice quietly.
    store({{"sqiconstr", "cust"}, {"sqverstr", "5100"}});
    GetSettings();
    EXPECT_TRUE(form3().ui.red->isChecked());
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), ColourIcon().cacheKey());
}

TEST_F(SettingsTest, CustomIconSurvivesACancelInTheSameRun) {
    const QString icon = p.programFolder() + "/mine.png";
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(icon));
    GetSettings();
    ResetDefaults();
    form3().ui.cust->setChecked(true);
    form3().custfile = icon;
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sqiconstr"), "cust");
    EXPECT_TRUE(!form3().ui.custpic->isHidden());

    // Loading again without a save in between plays the part of the Cancel. The tick, the path and
    // the shown icon all have to return.
    GetSettings();
    EXPECT_TRUE(form3().ui.cust->isChecked());
    EXPECT_EQ(form3().custfile, icon);
    // Checks a pixel in the middle and not the cache key, because an icon read again from its file
    // need not share the old key.
    EXPECT_EQ(IconFromHandle(p.shownIcon).pixmap(32).toImage().pixelColor(16, 16),
              QColor(Qt::green));
}

TEST_F(SettingsTest, UnreadableCustomIconOnSaveWarns502AndStillStores) {
    GetSettings();
    ResetDefaults();
    form3().ui.cust->setChecked(true);
    // Nothing creates this file, so loading the icon fails. The save still returns true and the
    // values are stored: error 502 only warns, where error 408 ends the program.
    form3().custfile = p.programFolder() + "/missing.ico";
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sqiconstr"), "cust");
    EXPECT_EQ(p.boxTexts().value(1), "Error 502 occurred in module Snapquit:SaveSettings[91].  "
                                     "Snapquit may be or become unstable.  It is recommended "
                                     "that you restart Snapquit.");
}

// Starts from the defaults, so the gesture lists hold Logoff, MS-DOS Mode, Reboot and Snapquit at
// indexes 2 to 5.
class ResetComboTest : public SettingsTest {
protected:
    ResetComboTest() {
        GetSettings();
        ResetDefaults();
    }
    // Swaps entries i and i-1 in both lists, as Move Up does.
    void moveUp(int i) {
        // Name and command have to move together. takeItem gives up ownership and insertItem hands
        // it back to the list; i has to be an existing row above 0.
        for (QListWidget* l : {form3().ui.PopupL, form3().ui.Commands}) {
            QListWidgetItem* item = l->takeItem(i);
            l->insertItem(i - 1, item);
        }
        // Called last, when both lists already have their new order, so that the gestures can
        // follow the moved entries.
        ResetCombo("up");
    }
};

TEST_F(ResetComboTest, GestureFollowsItsEntryByName) {
    Ui::Form3& ui = form3().ui;
    ui.r2combo->setCurrentIndex(4); // "Reboot"
    ui.l1combo->setCurrentIndex(1);
    // Reboot goes from row 2 to row 1, so its index drops from 4 to 3. "display popup menu" is a
    // fixed choice and stays at 1.
    moveUp(2);
    EXPECT_EQ(ui.r2combo->currentIndex(), 3);
    EXPECT_EQ(ui.r2combo->currentText(), "Reboot");
    EXPECT_EQ(ui.l1combo->currentIndex(), 1);
    EXPECT_EQ(ui.l2combo->currentText(), "Snapquit");
    EXPECT_TRUE(save());
    EXPECT_EQ(stored("sqr2str"), "3");
}

TEST_F(ResetComboTest, SameNamesLandOnTheFirst) {
    Ui::Form3& ui = form3().ui;
    ui.PopupL->item(0)->setText("Reboot");
    // setText changes only the entry list; the gesture lists have to be filled again before index
    // 4 is chosen from the new names.
    FillGestureLists(EntryNames());
    ui.r2combo->setCurrentIndex(4);
    // The rows become Reboot, MS-DOS Mode, Snapquit, Reboot. The gesture stood on the second
    // Reboot, but the search by name stops at the first, in row 0, which is index 2.
    moveUp(3);
    EXPECT_EQ(ui.r2combo->currentIndex(), 2);
}

TEST_F(ResetComboTest, NoSelectionEndsOnDoNothingAndEmptyDirectionWarns505) {
    Ui::Form3& ui = form3().ui;
    ui.l1combo->setCurrentIndex(-1);
    // The missing direction brings a warning but does not stop the work: the list without a
    // selection still moves to index 0, and l2combo keeps its entry.
    ResetCombo("");
    EXPECT_EQ(ui.l1combo->currentIndex(), 0);
    EXPECT_EQ(p.boxTexts().value(0), "An error has occurred. Snapquit could not read an internal "
                                     "variable.  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(ui.l2combo->currentText(), "Snapquit");
}

} // namespace
} // namespace sq
