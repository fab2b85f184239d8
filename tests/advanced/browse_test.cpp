// The Advanced tab's buttons: the two Browse dialogs and the screen saver's "Settings...", and
// the "On Shutdown..." boxes, which have no handling of their own.
#include "tests/advanced/advancedfixture.h"

#include <QCheckBox>
#include <QPushButton>

namespace sq {
namespace {

// Presses the Advanced tab's buttons and compares what they ask of p: folder changes, dialog
// arguments, started programs and message boxes. Answers for the file dialogs are queued in
// p.files before the click, and BrowseTest's two readers turn the recorded calls into lists to
// compare. A dialog starts in p's current directory, so the folder changes have to come before it,
// and one that fails leaves the start where it was. A cancelled dialog or a saver that does not
// start must leave the fields alone.
const QString kMsDosFilter =
    QStringLiteral("Program Information Files (*.pif)|*.pif|All Files (*.*)|*.*");
const QString kSaverFilter =
    QStringLiteral("Windows Screen Savers (*.scr)|*.scr|All Files (*.*)|*.*");

class BrowseTest : public AdvancedTest {
protected:
    void SetUp() override { win = folder("windows"); }
    // With too few dialogs recorded this gives an empty list, so a comparison fails with a
    // readable message instead of reading past the end.
    QStringList dialog(int i = 0) const {
        const auto dialogs = p.named("openFile");
        return i < static_cast<int>(dialogs.size()) ? dialogs[i].args : QStringList();
    }
    // Failed attempts are listed as well, in the order they were made, so the list shows what was
    // tried and not where the program ended up.
    QStringList directoryChanges() const {
        QStringList out;
        for (const auto& c : p.named("setCurrentDir"))
            out << c.args.value(0);
        return out;
    }
    QString win;
};

TEST_F(BrowseTest, MsDosShortcutComesBackAsItsNameOnly) {
    const QString pif = file("windows/Exit To Dos.pif");
    ui().sqwin->setText(win);
    p.files.push_back(pif);
    ui().MSDOSbrowse->click();

    // The last argument is the folder the dialog starts in; it is win because the change to
    // sqwin's folder succeeded.
    EXPECT_EQ(dialog(), (QStringList{"", kMsDosFilter, "1052676", win}));
    EXPECT_EQ(directoryChanges(), QStringList{win});
    EXPECT_EQ(ui().msdosfile->text(), "Exit To Dos.pif");
    // The dialog leaves the current directory where it put it.
    EXPECT_EQ(p.currentDir(), win);
}

TEST_F(BrowseTest, MsDosDialogStartsWhereWeStandWithoutAWindowsDirectory) {
    const QString before = p.currentDir();
    // No such folder exists on this host, so the change fails and the dialog starts in the folder
    // noted in before.
    ui().sqwin->setText("c:\\windows");
    p.files.push_back(file("elsewhere.pif"));
    ui().MSDOSbrowse->click();
    EXPECT_EQ(dialog().value(3), before);
    EXPECT_EQ(ui().msdosfile->text(), "elsewhere.pif");
}

// The folders that exist in one case. The system folder lies inside the Windows folder, so it
// cannot exist alone and that combination is left out.
struct SaverStart {
    const char* name;
    bool windows;
    bool system;
};

TEST_F(BrowseTest, ScreenSaverDialogStartsInTheSystemFolderElseTheWindowsFolderElseHere) {
    const SaverStart cases[] = {
        {"both exist", true, true},
        {"only the Windows folder", true, false},
        {"neither", false, false},
    };
    for (const SaverStart& c : cases) {
        SCOPED_TRACE(c.name);
        // A new place for each case, so that folders made for an earlier one cannot be found.
        QTemporaryDir place;
        const QString here = p.currentDir();
        const QString windows = QDir::cleanPath(place.path() + "/windows");
        if (c.windows) {
            ASSERT_TRUE(QDir().mkpath(windows));
        }
        if (c.system) {
            ASSERT_TRUE(QDir().mkpath(windows + "/system"));
        }
        ui().sqwin->setText(windows);
        p.calls.clear();
        // This file is never created: the field takes the dialog's answer as it comes.
        const QString saver = place.path() + "/Mystify.scr";
        p.files.push_back(saver);
        ui().SSbrowse->click();

        const QString start = c.system ? windows + "/system" : c.windows ? windows : here;
        // Both changes are tried in every case and the last one that succeeds sets the start. With
        // only the Windows folder, the first succeeds, the second fails, and the dialog starts in
        // the Windows folder.
        EXPECT_EQ(directoryChanges(), (QStringList{windows, windows + "/system"}));
        EXPECT_EQ(dialog(), (QStringList{"", kSaverFilter, "4100", start}));
        // The full path is taken.
        EXPECT_EQ(ui().SSfile->text(), saver);
        // The current directory may be inside place, which is deleted at the end of this round;
        // the next case would then begin in a folder that is gone.
        ASSERT_TRUE(p.setCurrentDir(top()));
    }
}

TEST_F(BrowseTest, ScreenSaverDialogWithNoWindowsDirectoryLooksForNoSystemFolder) {
    ui().sqwin->setText("");
    ui().SSbrowse->click();
    EXPECT_EQ(directoryChanges(), QStringList{""});
}

TEST_F(BrowseTest, CancelledDialogsChangeNothing) {
    // Both fields are checked after either button, so a button that writes into the other one's
    // field is noticed too.
    QPushButton* const buttons[] = {ui().MSDOSbrowse, ui().SSbrowse};
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        ui().sqwin->setText(win);
        ui().msdosfile->setText("Exit To Dos.pif");
        ui().SSfile->setText("/opt/savers/old.scr");
        p.calls.clear();
        // An empty optional is the answer of a cancelled dialog.
        p.files.push_back(std::nullopt);
        button->click();
        EXPECT_EQ(p.named("openFile").size(), 1u);
        EXPECT_EQ(ui().msdosfile->text(), "Exit To Dos.pif");
        EXPECT_EQ(ui().SSfile->text(), "/opt/savers/old.scr");
        EXPECT_EQ(ui().sqwin->text(), win);
        EXPECT_TRUE(p.boxTexts().isEmpty());
    }
}

const QString kFirstBox =
    QStringLiteral("An error has occurred. Snapquit could not run your screen saver.  Make sure "
                   "you have selected one under the 'Advanced' tab of the Configuration window.  "
                   "Press 'F1' now for help with Snapquit errors.");
const QString kSecondBox =
    QStringLiteral("Snapquit will now continue normally after receiving error 420 from module "
                   "Snapquit:ConfigSSset[91].");

TEST_F(BrowseTest, SettingsStartsTheSaverWithNoSwitchShownNormally) {
    const QString saver = WriteRecordingStub(top(), "saver.scr");
    ui().SSfile->setText(saver);
    ui().SSset->click();
    const auto starts = p.named("startProgram");
    ASSERT_EQ(starts.size(), 1u);
    // The path is recorded with nothing added to it, which is how a missing switch shows.
    EXPECT_EQ(starts[0].args, (QStringList{saver, "1"}));
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

TEST_F(BrowseTest, SettingsWithNothingToStartReports420AndCarriesOn) {
    // The stub really exists, so the third case can fail only because the blank and the switch are
    // taken as part of the file's name.
    const QString saver = WriteRecordingStub(top(), "saver.scr");
    const QString cases[] = {
        QString(), top() + "/missing.scr",
        saver + " /c", // one file name, not a command line
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        p.calls.clear();
        ui().SSfile->setText(text);
        EXPECT_FALSE(ends([this] { ui().SSset->click(); }));
        EXPECT_EQ(p.boxTexts(), (QStringList{kFirstBox, kSecondBox}));
        EXPECT_EQ(ui().SSfile->text(), text);
    }
    // Each failed start must also undo its busy pointer; one left over in the loop would still be
    // counted here.
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(BrowseTest, OnShutdownBoxesAreTheirOwnAndStoreNothing) {
    EXPECT_TRUE(ui().PromptOnSD->isEnabled());
    EXPECT_TRUE(ui().SplashShut->isEnabled());
    EXPECT_FALSE(ui().PromptOnSD->isChecked());
    EXPECT_TRUE(ui().SplashShut->isChecked());
    ui().PromptOnSD->click();
    ui().SplashShut->click();
    EXPECT_TRUE(ui().PromptOnSD->isChecked());
    EXPECT_FALSE(ui().SplashShut->isChecked());
    // The fixture cleared the calls after connecting the tab, so an empty record means that
    // neither box reached p at all.
    EXPECT_TRUE(p.calls.empty());
}

} // namespace
} // namespace sq
