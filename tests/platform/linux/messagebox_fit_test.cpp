// The program's real message boxes under whatever style, dpi and font size the run is given
// (tests/platform/CMakeLists.txt runs them under several): the longest texts the program shows,
// every icon and button set, each text and caption whole, nothing outside the box, the box on the
// screen, and a picture of each box to look at.
#include "commands/reporterror.h"
#include "companion/refusal.h"
#include "platform/linux/linuxplatform.h"
#include "platform/linux/messagebox.h"
#include "platform/store/inistore.h"
#include "settings/apply.h"

#include "tests/platform/helpers.h"
#include "tests/support/fitcheck.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sq {
namespace {

// A user's deep folders, as long as real ones get, and a name with no place to break a line (a
// file named by its checksum).
const QString kDeepFolder =
    QStringLiteral("/Documents/Family photographs 2019-2026/backups-of-the-whole-photo-library");
const QString kLongProgram =
    QStringLiteral("/.local/share/applications/"
                   "3f9a1c0e5b7d2f4a6c8e0b1d3f5a7c9e1b3d5f7a9c0e2b4d6f8a1c3e5b7d9f0a2c4.desktop");

class MessageBoxFit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        platform_.setProgramDir(home_.path() + kDeepFolder);
        test::WriteRecorder(platform_.programDir() + QStringLiteral("/sqhelp"),
                            home_.filePath("sqhelp.json"));
        setPlatform(&platform_);
    }
    void TearDown() override { setPlatform(nullptr); }

    // Each box that opens while show runs is checked and pictured as name-1, name-2 ...
    template <typename F> void boxes(const QString& name, F show) {
        EXPECT_GT(CheckBoxesShown(name, show), 0) << "no box was shown";
    }

    QString home(const QString& path) const { return home_.path() + path; }

private:
    QTemporaryDir home_;
    LinuxPlatform platform_;
    TestPointsFont font_;
};

// The error reports with the longest texts: a file path, and the system's reason after it.
TEST_F(MessageBoxFit, ErrorReportsShowWhole) {
    // The store made unreachable as a test does it: a plain file where its folder should be.
    // Only while it is written: the boxes' fonts read their settings from the same folder.
    const QString problem = [this] {
        const test::ScopedEnv env{
            {"XDG_CONFIG_HOME", home(kDeepFolder + QStringLiteral("/config"))}};
        test::WriteFile(home(kDeepFolder + QStringLiteral("/config/Snapquit")), "not a folder");
        const bool written = StoreWrite(QStringLiteral("Snapquit"), QStringLiteral("Configuration"),
                                        QStringLiteral("sqpop0"), QStringLiteral("Snapquit"));
        return written ? QString() : StoreError();
    }();
    ASSERT_FALSE(problem.isEmpty());
    boxes(QStringLiteral("store"), [&problem] {
        ReportError(QStringLiteral("408"), StoreMessage(), QStringLiteral("SaveSettings[1]"),
                    QStringLiteral("u"), problem);
    });
    boxes(QStringLiteral("program"), [this] {
        ReportError(QStringLiteral("504"),
                    QStringLiteral("Snapquit could not start the program ") + home(kLongProgram) +
                        QStringLiteral(".  Make sure this file exists and is a Windows "
                                       "compatible program"),
                    QStringLiteral("RunProg[2]"), QStringLiteral("r"));
    });
    boxes(QStringLiteral("icon"), [this] {
        ReportError(QStringLiteral("501"),
                    IconFileMessage(home(kDeepFolder + QStringLiteral("/snapquit-tray-icon.ico"))),
                    QStringLiteral("GetSettings[91]"), QStringLiteral("u"));
    });
}

struct BoxCase {
    const char* name;
    QString text;
    int flags;
    QString title;
    bool help;
};

// Questions and notices as the program asks them, one of each icon and button set.
TEST_F(MessageBoxFit, QuestionsAndNoticesShowWhole) {
    const BoxCase cases[] = {
        {"fatal",
         QStringLiteral("Error 410 occurred in module Snapquit:GetSettings.  Snapquit has closed "
                        "unexpectedly."),
         MB::IconCritical, QStringLiteral("Snapquit"), true},
        {"nomenu",
         QStringLiteral("Using the settings you chose, there is no way to access the "
                        "Configuration window (except for running Snapquit with the /C "
                        "argument).  Are you sure you want to continue?"),
         MB::Question, QStringLiteral("Snapquit"), false},
        {"reset", QStringLiteral("Are you sure you want to reset all settings to their defaults?"),
         MB::Question, QStringLiteral("Reset to Default?"), false},
        // The program asks no three-way question; the box still lays one out.
        {"yesnocancel", QStringLiteral("Are you sure that you want to restart in MS-DOS Mode?"),
         3 + MB::IconQuestion, QStringLiteral("Snapquit"), false},
        {"changed",
         QStringLiteral("Your settings have been changed.  The settings will take effect next "
                        "time Snapquit loads."),
         MB::Ok, QStringLiteral("Snapquit"), false},
        {"setaside",
         QStringLiteral("Snapquit could not understand its settings file, so it has kept that "
                        "file unchanged as ") +
             home(kDeepFolder + QStringLiteral("/config/Snapquit/Snapquit.conf.unreadable-1")) +
             QStringLiteral(" and started new settings."),
         MB::IconExclamation, QStringLiteral("Snapquit"), true},
    };
    for (const BoxCase& c : cases) {
        const QString helpFile = c.help ? platform().programDir() + "/sqhd.hlp" : QString();
        boxes(QString::fromLatin1(c.name),
              [&] { platform().messageBox(c.text, c.flags, c.title, helpFile, 18); });
    }
}

// The companion's refusal: its longest, a shutdown held back by programs, each named.
TEST_F(MessageBoxFit, CompanionRefusalShowsWhole) {
    Failure held;
    held.service = QStringLiteral("org.freedesktop.login1");
    held.errorName = QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
    held.errorMessage = QStringLiteral("Operation inhibited by \"Backup of the photo library\"");
    for (uint pid = 2101; pid < 2108; ++pid)
        held.blockers.push_back({QStringLiteral("shutdown"), QStringLiteral("Photo Library Backup"),
                                 QStringLiteral("Copying 12,408 pictures to the external disk"),
                                 QStringLiteral("block"), 1000, pid});
    boxes(QStringLiteral("refusal"), [&] {
        ShowMessageBox(RefusalText(QStringLiteral("/S"), held), MB::IconExclamation,
                       QStringLiteral("Snapquit"), true, [] {});
    });
}

} // namespace
} // namespace sq
