// A plain start builds no Configure window: what the program does until the window is first
// opened comes from the settings loaded from the store, and once built the window shows them
// and its controls take over. Made while the program waits after its start, the window and the
// menu change nothing of that.
#include "app/popupmenu.h"
#include "app/prepare.h"
#include "platform/handles.h"
#include "settings/apply.h"
#include "settings/saveflow.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace sq {
namespace {

class StoredSettingsTest : public AppFixture {
protected:
    StoredSettingsTest() {
        saver = WriteRecordingStub(p.programFolder(), "saver");
        WriteRecordingStub(p.programFolder(), "sq5dll");
    }
    // A store as a save writes it, with some keys changed; then a plain start.
    void startWith(const std::map<QString, QString>& changes) {
        std::map<QString, QString> values = {
            {"sqpop0", "Logoff"}, {"sqpop1", "Saver"}, {"sqpop2", ""},     {"sqpop3", ""},
            {"sqpop4", ""},       {"sqcom0", "3"},     {"sqcom1", "8"},    {"sqcom2", ""},
            {"sqcom3", ""},       {"sqcom4", ""},      {"sqwinstr", "/"},  {"sqiconstr", "blue"},
            {"sqmsdosstr", "x"},  {"sqprompt", "n"},   {"sqssstr", saver}, {"sql1str", "0"},
            {"sql2str", "3"},     {"sqr1str", "1"},    {"sqr2str", "0"},   {"sqhelpmnustr", "1"},
            {"sqverstr", "5100"}};
        for (const auto& [key, value] : changes)
            values[key] = value;
        store(values);
        ASSERT_FALSE(startUp());
        startBoxes = p.boxTexts();
        p.calls.clear();
    }
    // What happened, in order: "saver", "companion /X", "ask" (a question), "open <path>".
    QStringList outcomes() const {
        QStringList out;
        for (const auto& c : p.calls) {
            if (c.name == "messageBox" && c.args[0].startsWith("Are you sure"))
                out << "ask";
            else if (c.name == "startProgram" && c.args[0] == saver)
                out << "saver";
            else if (c.name == "startProgram" && c.args[0].endsWith("/sq5dll"))
                out << "companion " + c.args.mid(2).join(' ');
            else if (c.name == "shellOpen")
                out << "open " + c.args[0];
        }
        return out;
    }
    QString saver;
    QStringList startBoxes; // the message boxes the start-up showed
};

TEST_F(StoredSettingsTest, APlainStartBuildsNoConfigureWindow) {
    startWith({});
    EXPECT_FALSE(form3Loaded());
    EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), ColourPicture("blue").cacheKey());
    EXPECT_EQ(tbm->mnu[0]->text(), "Logoff");
    EXPECT_EQ(tbm->mnu[1]->text(), "Saver");
    EXPECT_FALSE(tbm->mnu[2]->isVisible());
}

struct GestureCase {
    std::map<QString, QString> changes;
    uint32_t message;
    QStringList outcome;
};

class StoredGestures : public StoredSettingsTest,
                       public ::testing::WithParamInterface<GestureCase> {};

TEST_P(StoredGestures, RunWithoutTheWindow) {
    const GestureCase& c = GetParam();
    startWith(c.changes);
    p.answers = {Answer::No};
    ends([&] { tbm->TaskPic1_MouseMove(c.message); });
    EXPECT_EQ(outcomes(), c.outcome);
    EXPECT_FALSE(form3Loaded());
}

TEST_P(StoredGestures, RunAlikeOnceTheWindowsArePrepared) {
    const GestureCase& c = GetParam();
    startWith(c.changes);
    PrepareFonts();
    PrepareConfigure();
    ASSERT_TRUE(form3Loaded());
    p.calls.clear();
    p.answers = {Answer::No};
    ends([&] { tbm->TaskPic1_MouseMove(c.message); });
    EXPECT_EQ(outcomes(), c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredGestures,
    ::testing::Values(
        // Left double click on "Saver" (position 3), the screen saver from sqssstr.
        GestureCase{{}, 0x203, {"saver"}}, GestureCase{{}, 0x202, {}},
        // Slot 0 empty: "Saver" closes up to position 2 and the gesture follows it.
        GestureCase{{{"sqpop0", ""}, {"sqcom0", ""}}, 0x203, {"saver"}},
        // A gesture pointing at an empty slot does nothing.
        GestureCase{{{"sql1str", "6"}}, 0x202, {}},
        GestureCase{{{"sqcom1", "2"}}, 0x203, {"companion /R"}},
        GestureCase{{{"sqcom1", "2"}, {"sqprompt", "y"}}, 0x203, {"ask"}},
        GestureCase{{{"sqcom1", "/usr/bin/tool"}}, 0x203, {"open /usr/bin/tool"}}));

TEST_F(StoredSettingsTest, TheMenuMarksAndRunsStoredEntries) {
    startWith({});
    QAction* bold = DefaultMenuEntry();
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->text(), "Saver");
    RunMenuEntry(tbm->mnu[1]);
    EXPECT_EQ(outcomes(), QStringList{"saver"});
    EXPECT_FALSE(form3Loaded());
}

TEST_F(StoredSettingsTest, TheWindowBuiltLaterShowsTheLoadAndThenItsControlsCount) {
    startWith({{"sqprompt", "y"}, {"sqhelpmnustr", "0"}});
    OpenConfigure();
    ASSERT_TRUE(form3Loaded());
    Ui::Form3& ui = form3().ui;
    EXPECT_EQ(ui.l2combo->currentText(), "Saver");
    EXPECT_EQ(ui.r1combo->currentIndex(), 1);
    EXPECT_EQ(ui.Commands->count(), 2);
    EXPECT_TRUE(ui.PromptOnSD->isChecked());
    EXPECT_FALSE(ui.HelpChk->isChecked());
    EXPECT_EQ(ui.SSfile->text(), saver);
    EXPECT_TRUE(ui.blue->isChecked());
    EXPECT_EQ(ui.sqwin->text(), "/");

    // An edit not yet saved counts, as the controls are now the live settings.
    ui.l2combo->setCurrentIndex(2);
    p.answers = {Answer::No};
    ends([&] { tbm->TaskPic1_MouseMove(0x203); });
    EXPECT_EQ(outcomes(), QStringList{"ask"});
}

// Prepared, the windows stay hidden until asked for, then show as they would have unprepared:
// the same settings, the same place and size, the same menu.
TEST_F(StoredSettingsTest, PreparedWindowsShowAsUnpreparedOnes) {
    QRect shown[2];
    QStringList menus[2];
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared);
        Copy() = SettingsCopy{};
        UnloadForm3();
        startWith({{"sqprompt", "y"}});
        if (prepared) {
            PrepareFonts();
            PrepareConfigure();
            ASSERT_TRUE(form3Loaded());
            EXPECT_FALSE(form3().isVisible());
            EXPECT_FALSE(tbm->mnuShell.isVisible());
            EXPECT_EQ(p.named("prepareWindow").size(), 1u);
            EXPECT_TRUE(p.named("messageBox").empty());
        }
        ShowPopupMenu();
        ASSERT_EQ(p.named("popupMenu").size(), 1u);
        menus[prepared] = p.named("popupMenu")[0].args;
        OpenConfigure();
        ASSERT_TRUE(form3().isVisible());
        EXPECT_EQ(form3().ui.l2combo->currentText(), "Saver");
        EXPECT_TRUE(form3().ui.PromptOnSD->isChecked());
        shown[prepared] = form3().geometry();
        form3().hide();
    }
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(menus[0], menus[1]);
    EXPECT_TRUE(menus[1].contains("*Saver"));
}

// A store written before the custom icon's file had a key: red, and no box for it.
TEST_F(StoredSettingsTest, CustomWithoutAStoredFileIsRedWithoutABox) {
    startWith({{"sqiconstr", "cust"}});
    EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), ColourPicture("red").cacheKey());
    EXPECT_TRUE(p.named("messageBox").empty());
    EXPECT_TRUE(form3().ui.red->isChecked());
    EXPECT_TRUE(p.named("messageBox").empty());
}

TEST_F(StoredSettingsTest, AnUnreadableCustomIconIsReportedOnce) {
    const QString missing = p.programFolder() + "/missing.ico";
    startWith({{"sqiconstr", "cust"}, {"sqcuststr", missing}});
    EXPECT_EQ(startBoxes.filter(missing).size(), 1);
    const auto reports = [&] { return p.boxTexts().filter(missing).size(); };
    // The loads after the start-up meet the same file: the window built later, a Cancel's.
    EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), ColourPicture("red").cacheKey());
    form3();
    EXPECT_TRUE(form3().ui.red->isChecked());
    EXPECT_FALSE(ends([] { GetSettings(); }));
    EXPECT_TRUE(form3().ui.red->isChecked());
    EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), ColourPicture("red").cacheKey());
    EXPECT_EQ(reports(), 0);
    Copy() = SettingsCopy{};
    UnloadForm3();
    ASSERT_FALSE(startUp());
    EXPECT_EQ(reports(), 1) << "a new run says it again, once";
}

TEST_F(StoredSettingsTest, DefaultsAreSavedAlikeWithAndWithoutTheWindow) {
    const std::map<QString, QString> odd = {{"sqprompt", "y"},     {"sqiconstr", "cyan"},
                                            {"sqpop3", "Extra"},   {"sqcom3", "/bin/x"},
                                            {"sqhelpmnustr", "0"}, {"sqr1str", "0"}};
    std::map<QString, QString> saved[2];
    for (bool window : {false, true}) {
        Copy() = SettingsCopy{};
        UnloadForm3();
        startWith(odd);
        if (window)
            form3();
        ResetDefaults();
        EXPECT_TRUE(SaveSettings());
        EXPECT_EQ(form3Loaded(), window);
        EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), ColourPicture("red").cacheKey());
        EXPECT_TRUE(tbm->mnuHELP->isVisible());
        EXPECT_EQ(tbm->mnu[3]->text(), "Snapquit");
        saved[window] = storedAll();
    }
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_EQ(saved[0]["sqpop3"], "Snapquit");
    EXPECT_EQ(saved[0]["sqssstr"], saver);
}

} // namespace
} // namespace sq
