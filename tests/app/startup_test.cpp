/*
 * Runs startUp() against a prepared store and checks which window opens, what is written, what
 * happens to the tray icon and which error ends the program. Tests fill the store with store(),
 * set the simulated platform's switches on p, then start; startUp() returns true when the program
 * ended and false when it goes on running. Afterwards they read the store back and go through the
 * calls p recorded. form3() builds the Configure window when it is missing, so form3Loaded() has
 * to be asked first wherever that matters.
 */
#include "about/about.h"
#include "about/form1.h"
#include "app/sqwindow.h"
#include "app/startup.h"
#include "platform/handles.h"
#include "settings/apply.h"
#include "settings/settings.h"
#include "tests/support/appfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace sq {
namespace {

class StartUpTest : public AppFixture {};

// The exact store a first run leaves behind, compared as a whole, so a key added to the saved
// settings has to be added here too. Other tests use it as the store of an up-to-date
// installation. Each sqpop caption belongs to the sqcom command of the same number, such as
// "Logoff" and "3". The "5" in sql2str counts two positions ahead of the entries and so means
// sqpop3, "Snapquit".
const std::map<QString, QString> kStoredDefaults = {{"sqpop0", "Logoff"},
                                                    {"sqpop1", "MS-DOS Mode"},
                                                    {"sqpop2", "Reboot"},
                                                    {"sqpop3", "Snapquit"},
                                                    {"sqpop4", ""},
                                                    {"sqcom0", "3"},
                                                    {"sqcom1", "4"},
                                                    {"sqcom2", "2"},
                                                    {"sqcom3", "1"},
                                                    {"sqcom4", ""},
                                                    {"sqwinstr", "c:\\windows"},
                                                    {"sqiconstr", "red"},
                                                    {"sqcuststr", ""},
                                                    {"sqmsdosstr", "Exit To Dos.pif"},
                                                    {"sqprompt", "n"},
                                                    {"sqssstr", ""},
                                                    {"sql1str", "0"},
                                                    {"sql2str", "5"},
                                                    {"sqr1str", "1"},
                                                    {"sqr2str", "0"},
                                                    {"sqhelpmnustr", "1"},
                                                    {"sqverstr", "5100"}};

// With an empty store the start welcomes the user and saves the defaults, then goes on running in
// the tray.
TEST_F(StartUpTest, FirstRunWelcomesAndStoresTheDefaults) {
    EXPECT_FALSE(startUp());
    ASSERT_NE(OpenSQwindow(), nullptr);
    EXPECT_EQ(OpenSQwindow()->windowTitle(), "Welcome!");
    EXPECT_TRUE(OpenSQwindow()->isVisible());
    EXPECT_EQ(storedAll(), kStoredDefaults);

    // The loading look came first, then the red icon with the plain tip.
    const auto tray = p.named("notifyIcon");
    // At least two tray calls are needed: the first adds the icon with the loading tip, and a
    // later one gives it its final picture and tip.
    ASSERT_GE(tray.size(), 2u);
    EXPECT_EQ(tray[0].args[0], "0");
    EXPECT_EQ(tray[0].args[2], "Snapquit - Loading");
    EXPECT_TRUE(p.iconShown);
    EXPECT_EQ(p.shownTip, "Snapquit");
    EXPECT_EQ(IconFromHandle(p.shownIcon).cacheKey(), tbm->TaskPic1.picture.cacheKey());
    // The defaults were saved without building the Configure window; built, it shows them.
    EXPECT_FALSE(form3Loaded());
    // This call builds the window, which is why the check that it was not loaded comes before it.
    EXPECT_TRUE(form3().ui.red->isChecked());
    EXPECT_FALSE(form3().isVisible());
    // Every start of the busy state was matched by an end.
    EXPECT_EQ(p.busyDepth, 0);
}

// The stored version is the current one, so there is nobody to welcome and nothing to bring up to
// date. The stored position 5 shows up in the combo box as "Snapquit".
TEST_F(StartUpTest, SecondStartWritesNothingAndShowsNoWindow) {
    store(kStoredDefaults);
    EXPECT_FALSE(startUp());
    EXPECT_EQ(OpenSQwindow(), nullptr);
    EXPECT_TRUE(p.named("saveSetting").empty());
    EXPECT_EQ(form3().ui.l2combo->currentText(), "Snapquit");
    EXPECT_EQ(p.shownTip, "Snapquit");
}

// One icon per session: what a start does while another copy has its icon there.
struct SecondCopyCase {
    const char* commandLine;
    bool otherCopy;
    bool iconAdded;
    bool holdsClaim;       // after the start
    const char* companion; // the switch sq5dll got; "" for none
    bool configure;        // the Configure window shows stand-alone
    bool ends;
};

// Each row starts the program with a command line while the session's icon is either free or held
// by another copy.
class SecondCopy : public AppFixture, public ::testing::WithParamInterface<SecondCopyCase> {};

TEST_P(SecondCopy, APlainStartEndsQuietlyAndASwitchDoesItsWork) {
    const SecondCopyCase& c = GetParam();
    store(kStoredDefaults);
    WriteRecordingStub(p.programFolder(), "sq5dll");
    // Has to be set before the start, which decides by it whether to claim the session's icon.
    p.otherCopyHasIcon = c.otherCopy;
    const bool ended = startUp(QString::fromLatin1(c.commandLine));
    // The first tray call must be an add, "0". The empty check comes first, so a start that never
    // touched the tray gives false instead of reading a missing element.
    EXPECT_EQ(!p.named("notifyIcon").empty() && p.named("notifyIcon")[0].args[0] == "0",
              c.iconAdded);
    EXPECT_EQ(p.holdsSessionIcon, c.holdsClaim);
    EXPECT_TRUE(p.named("messageBox").empty()) << "quietly";
    EXPECT_TRUE(p.named("saveSetting").empty());
    const auto companion = p.named("startProgram");
    if (QString(c.companion).isEmpty()) {
        EXPECT_TRUE(companion.empty());
    } else {
        ASSERT_EQ(companion.size(), 1u);
        EXPECT_EQ(companion[0].args.mid(2), QStringList{c.companion});
    }
    // form3Loaded() is asked first because form3() would build the window this check may expect to
    // be absent.
    EXPECT_EQ(form3Loaded() && form3().isVisible(), c.configure);
    EXPECT_EQ(ended, c.ends);
}

// With another copy present, a plain start and "/h" end without adding an icon. "/S" and "/r"
// still do their work and add one without claiming the session, and the companion gets the switch
// in capitals, "/R" for "/r". "/C" stays open and does not hold the claim even when no other copy
// is there.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondCopy,
    ::testing::Values(
        // commandLine, otherCopy, iconAdded, holdsClaim, companion, configure, ends
        SecondCopyCase{"", false, true, true, "", false, false},
        SecondCopyCase{"", true, false, false, "", false, true},
        SecondCopyCase{"/h", true, false, false, "", false, true},
        SecondCopyCase{"/S", true, true, false, "/S", false, true},
        SecondCopyCase{"/r", true, true, false, "/R", false, true},
        SecondCopyCase{"/C", true, true, false, "", true, false},
        // Stand-alone, the window has no icon: a plain start may show the session's again.
        SecondCopyCase{"/C", false, true, false, "", true, false}));

// A stored state, the marker GetSettings must derive from it in Copy().oldver, and the window that
// follows from the marker.
struct MarkerCase {
    std::map<QString, QString> stored;
    const char* marker;
    const char* caption; // "" when no window opens
    const char* subtitle;
};

class Markers : public AppFixture, public ::testing::WithParamInterface<MarkerCase> {};

// Reads the store twice: once with GetSettings alone to see the marker, then with a full start to
// see what is made of it.
TEST_P(Markers, DecideTheWelcomeWindow) {
    const MarkerCase& c = GetParam();
    store(c.stored);
    GetSettings();
    EXPECT_EQ(Copy().oldver, c.marker);
    // The first load left its results in memory. Dropping the window and the copy lets startUp()
    // begin as a new process would, over the same store.
    UnloadForm3();
    Copy() = SettingsCopy{};
    EXPECT_FALSE(startUp());
    // No window expected means the store is current, and then it must not be written to either.
    if (QString(c.caption).isEmpty()) {
        EXPECT_EQ(OpenSQwindow(), nullptr);
        EXPECT_TRUE(p.named("saveSetting").empty());
        return;
    }
    ASSERT_NE(OpenSQwindow(), nullptr);
    EXPECT_EQ(OpenSQwindow()->windowTitle(), c.caption);
    EXPECT_EQ(OpenSQwindow()->ui.msg2->text(), c.subtitle);
    // Old settings are replaced by the defaults, and the version is this one's.
    EXPECT_EQ(stored("sqverstr"), "5100");
    EXPECT_EQ(stored("sqiconstr"), "red");
    EXPECT_EQ(stored("sql2str"), "5");
}

// The icon key tells old settings from none: without it the run counts as a first one, even if a
// version such as 4991 is stored. With it, a missing version means version 3 or 4, while 4990 and
// 4992 mean a beta. 5100 is current, and the higher 6000 is left alone in the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, Markers,
    ::testing::Values(MarkerCase{{}, "wel", "Welcome!", ""},
                      MarkerCase{{{"sqverstr", "4991"}}, "wel", "Welcome!", ""},
                      MarkerCase{{{"sqiconstr", "blue"}},
                                 "upg4",
                                 "Upgraded!",
                                 "- upgraded from version 3 or 4 to 5.10 -"},
                      MarkerCase{{{"sqiconstr", "blue"}, {"sqverstr", "4990"}},
                                 "upg5b",
                                 "Upgraded!",
                                 "- upgraded from a Beta version to 5.10 -"},
                      MarkerCase{{{"sqiconstr", "blue"}, {"sqverstr", "4992"}},
                                 "upg5b",
                                 "Upgraded!",
                                 "- upgraded from a Beta version to 5.10 -"},
                      MarkerCase{{{"sqiconstr", "blue"}, {"sqverstr", "5100"}}, "0", "", ""},
                      MarkerCase{{{"sqiconstr", "blue"}, {"sqverstr", "6000"}}, "0", "", ""}));

// An upgrade puts the defaults back, so the double click goes from "0" to "5", but the path of the
// user's screen saver has to survive it.
TEST_F(StartUpTest, UpgradeKeepsTheScreenSaver) {
    store({{"sqiconstr", "cyan"}, {"sqssstr", "/usr/bin/saver"}, {"sql2str", "0"}});
    EXPECT_FALSE(startUp());
    EXPECT_EQ(stored("sqssstr"), "/usr/bin/saver");
    EXPECT_EQ(stored("sql2str"), "5");
}

// With a file in the folder's place, the store can be neither found nor created. The first box
// carries the explanation and the second the error number and the end of the program; the icon
// must be gone as well.
TEST_F(StartUpTest, StoreUnreachableIsFatalError410) {
    // A plain file where the store's folder should be.
    QFile blocker(p.configFolder() + "/Snapquit");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(startUp());
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], "Error 410 occurred in module Snapquit:GetSettings.  Snapquit has "
                        "closed unexpectedly.");
    EXPECT_FALSE(p.iconShown);
}

// A store that is there and cannot be read: the box names it and says why, after its own text.
TEST_F(StartUpTest, UnreadableStoreIsFatalError410NamingTheFileAndTheReason) {
    // A way to put something unreadable at the store's path, and the reason the first box must
    // then give.
    struct Case {
        const char* name;
        std::function<void(const QByteArray&)> make;
        QString reason;
    };
    // The system's reasons are taken from strerror, as their wording depends on the platform and
    // the locale. The FIFO matters for another cause too: a plain blocking open for reading would
    // wait for a writer, and the start would hang instead of reporting.
    const Case cases[] = {
        {"fifo", [](const QByteArray& f) { ASSERT_EQ(::mkfifo(f.constData(), 0600), 0); },
         "not a regular file"},
        {"folder", [](const QByteArray& f) { ASSERT_EQ(::mkdir(f.constData(), 0700), 0); },
         QString::fromLocal8Bit(std::strerror(EISDIR))},
        {"mode_000",
         [](const QByteArray& f) {
             // Mode 0 leaves a file nobody but the superuser may open. close() fails on the -1 of
             // a failed open, so this one check covers both calls.
             ASSERT_EQ(::close(::open(f.constData(), O_CREAT | O_WRONLY, 0)), 0);
         },
         QString::fromLocal8Bit(std::strerror(EACCES))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reason == std::strerror(EACCES) && ::geteuid() == 0)
            continue; // the superuser reads it
        const QString store = p.configFolder() + "/Snapquit/Snapquit.conf";
        // Clears away the FIFO or folder of the previous case, which would otherwise stand where
        // the next one has to be made.
        QDir(p.configFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(p.configFolder() + "/Snapquit"));
        c.make(QFile::encodeName(store));
        // The boxes of the previous case must not count towards the two expected here.
        p.calls.clear();
        EXPECT_TRUE(startUp());
        const QStringList boxes = p.boxTexts();
        ASSERT_EQ(boxes.size(), 2);
        // The usual text comes first, then an empty line, then the store's path and the reason, as
        // in "<path>: not a regular file".
        EXPECT_EQ(boxes[0], "An error has occurred. " + StoreMessage() +
                                ".  Press 'F1' now for help with Snapquit errors.\n\n" + store +
                                ": " + c.reason);
        EXPECT_EQ(boxes[1], "Error 410 occurred in module Snapquit:GetSettings.  Snapquit has "
                            "closed unexpectedly.");
    }
}

// Reading the empty store succeeds, so the start gets as far as saving the defaults and fails
// there. The error differs from 410 for that reason, and no store file may be left behind.
TEST_F(StartUpTest, FirstRunOnAStoreThatRefusesWritesIsFatalError412) {
    p.refuseWrites = true;
    EXPECT_TRUE(startUp());
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit was unable to write to the system "
                        "registry.  For more information, contact " +
                            SupportAddress() + ".  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(boxes[1], "Error 412 occurred in module Snapquit:TBMod[1/WEL].  Snapquit has "
                        "closed unexpectedly.");
    EXPECT_FALSE(p.iconShown);
    EXPECT_FALSE(QFile::exists(p.storeFile()));
}

// The stored icon without a version makes this an upgrade, so the same refusal is reported from
// the upgrade's own save, with error 413 instead of 412.
TEST_F(StartUpTest, UpgradeOnAStoreThatRefusesWritesIsFatalError413) {
    store({{"sqiconstr", "gray"}});
    p.refuseWrites = true;
    EXPECT_TRUE(startUp());
    EXPECT_EQ(p.boxTexts().value(1), "Error 413 occurred in module Snapquit:TBMod[1/UPG].  "
                                     "Snapquit has closed unexpectedly.");
}

// The companion gets the switch in capitals although it was typed as "/s". The program then ends
// and takes its icon with it.
TEST_F(StartUpTest, SwitchOnTheCommandLineRunsAfterTheSettingsAreLoaded) {
    store(kStoredDefaults);
    WriteRecordingStub(p.programFolder(), "sq5dll");
    EXPECT_TRUE(startUp("/s"));
    const auto starts = p.named("startProgram");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args, (QStringList{p.programFolder() + "/sq5dll", "1", "/S"}));
    EXPECT_FALSE(p.iconShown);
}

// The start returns before the settings, the tray and the store come into play, so no store file
// is made even on a first run. It returns false because the window keeps the program going.
TEST_F(StartUpTest, QuestionMarkShowsOnlyTheAboutWindowAndTouchesNothing) {
    EXPECT_FALSE(startUp("/?"));
    ASSERT_NE(OpenForm1(), nullptr);
    EXPECT_TRUE(OpenForm1()->isVisible());
    EXPECT_TRUE(p.named("notifyIcon").empty());
    EXPECT_TRUE(p.named("saveSetting").empty());
    EXPECT_FALSE(QFile::exists(p.storeFile()));
    EXPECT_FALSE(form3Loaded());
    delete OpenForm1(); // its close would end the program
}

// A switch that is not known is no error: the start goes on like a plain one, with the icon shown
// and no companion run.
TEST_F(StartUpTest, UnknownSwitchStaysInTheTray) {
    store(kStoredDefaults);
    EXPECT_FALSE(startUp("/x"));
    EXPECT_TRUE(p.iconShown);
    EXPECT_TRUE(p.named("startProgram").empty());
}

} // namespace
} // namespace sq
