// The classic filter text as Qt name filters, and the host's programs beside Windows ones.
#include "platform/linux/filedialog.h"
#include "platform/linux/linuxplatform.h"

#include "tests/platform/helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace sq {
namespace {

// One row of the conversion table: the classic text of description and pattern pairs split by
// bars, the Qt filters it must become, and the index into that new list of the filter chosen
// first.
struct FilterCase {
    const char* filter;
    QStringList expected;
    int selected;
};

// A host entry goes in once, right after the first filter made only of Windows program endings. It
// is chosen at the start only when that filter leads the list: "Programs|..." gives selected 1,
// while in "Text|*.txt|Old|*.EXE|Savers|*.scr" the host entry sits at index 2 and selected stays
// 0.
TEST(LinuxFileFilter, ConvertsEachPair) {
    const QString host = kHostProgramsFilter;
    const FilterCase cases[] = {
        {"Name|*.a;*.b|All Files (*.*)|*.*", {"Name (*.a *.b)", "All Files (*)"}, 0},
        {"Windows Icons (*.ico, *.icn)|*.ico;*.icn|All Files (*.*)|*.*",
         {"Windows Icons (*.ico *.icn)", "All Files (*)"},
         0},
        {"Programs|*.exe;*.bat;*.com;*.pif;*.lnk|All Files (*.*)|*.*",
         {"Programs (*.exe *.bat *.com *.pif *.lnk)", host, "All Files (*)"},
         1},
        {"Windows Screen Savers (*.scr)|*.scr|All Files (*.*)|*.*",
         {"Windows Screen Savers (*.scr)", host, "All Files (*)"},
         1},
        {"Program Information Files (*.pif)|*.pif|All Files (*.*)|*.*",
         {"Program Information Files (*.pif)", host, "All Files (*)"},
         1},
        // Upper-case endings are Windows endings too; a later Windows filter adds no second copy.
        {"Text|*.txt|Old|*.EXE|Savers|*.scr",
         {"Text (*.txt)", "Old (*.EXE)", host, "Savers (*.scr)"},
         0},
        // A filter mixing other endings is not a Windows-programs filter.
        {"Mixed|*.exe;*.txt", {"Mixed (*.exe *.txt)"}, 0},
        {"Everything|*.*", {"Everything (*)"}, 0},
        {" Spaced | *.a ; ; *.b ", {"Spaced (*.a *.b)"}, 0},
        {"No pattern", {"No pattern (*)"}, 0},
        {"|*.txt", {"*.txt (*.txt)"}, 0},
        {"Notes (plain)|*.txt", {"Notes (plain) (*.txt)"}, 0},
        {"", {"All Files (*)"}, 0},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.filter);
        const DialogFilters got = ConvertFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(got.filters, c.expected);
        // The index counts converted filters, not pairs in the text: with the host entry put in at
        // 1, "All Files" moves from 1 to 2.
        EXPECT_EQ(got.selected, c.selected);
    }
}

// The table covers both ways to count as a program: "tool" has no ending but has its execute bits,
// while "run.sh" and "app.desktop" count at mode 0644. "setup.exe" at 0644 does not.
TEST(LinuxFileFilter, HostProgramsAreFoldersExecutablesLaunchersAndScripts) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int mode;
        bool program;
    };
    const Case cases[] = {
        {"tool", 0755, true},       {"run.sh", 0644, true},     {"app.desktop", 0644, true},
        {"notes.txt", 0644, false}, {"setup.exe", 0644, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(c.name);
        // Each file holds the same single byte, so only name and mode can make the answers differ.
        test::WriteFile(file, "x", c.mode);
        EXPECT_EQ(IsHostProgram(QFileInfo(file)), c.program);
    }
    // Folders must pass, or the filter would hide them and the user could not walk down to a
    // program.
    EXPECT_TRUE(IsHostProgram(QFileInfo(dir.path())));
    EXPECT_FALSE(IsHostProgram(QFileInfo(dir.filePath("missing"))));
}

// The dialog a user sees: Qt's own, the filters converted, the host programs chosen first for
// a Windows-programs filter; cancel gives nothing; a chosen file moves the current directory.
class LinuxOpenFile : public ::testing::Test {
protected:
    // The current directory belongs to the whole process and a chosen file changes it, so it is
    // kept here and put back before the temporary folder goes away.
    void SetUp() override { home_ = QDir::currentPath(); }
    void TearDown() override { QDir::setCurrent(home_); }

    // Call this before openFile, which blocks until the dialog closes. The zero timer can fire
    // only once an event loop runs, and that is the dialog's own.
    template <typename F> void whenShown(F f) {
        // The callable is copied because whenShown returns before the timer fires. Test locals it
        // captures by reference stay alive, since openFile returns only after the dialog has
        // closed.
        QTimer::singleShot(0, [f] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            f(dialog);
            // A callable that leaves the dialog open, or returns early on a failed assertion,
            // would otherwise block openFile for good.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    QTemporaryDir dir_;
    QString home_;
    LinuxPlatform platform_;
};

TEST_F(LinuxOpenFile, CancelGivesNothing) {
    QString title;
    QStringList filters;
    QString selected;
    // Starts as the opposite of what is expected, so a callback that never ran fails the check
    // below.
    bool nonNative = false;
    QFileDialog::FileMode mode{};
    whenShown([&](QFileDialog* d) {
        title = d->windowTitle();
        filters = d->nameFilters();
        selected = d->selectedNameFilter();
        nonNative = d->testOption(QFileDialog::DontUseNativeDialog);
        mode = d->fileMode();
        d->reject();
    });
    const auto got = platform_.openFile(
        QStringLiteral("Browse"),
        QStringLiteral("Programs|*.exe;*.bat;*.com;*.pif;*.lnk|All Files (*.*)|*.*"), 4100,
        dir_.path());
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(title, QStringLiteral("Browse"));
    EXPECT_EQ(filters, (QStringList{"Programs (*.exe *.bat *.com *.pif *.lnk)", kHostProgramsFilter,
                                    "All Files (*)"}));
    EXPECT_EQ(selected, kHostProgramsFilter);
    EXPECT_TRUE(nonNative);
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
}

TEST_F(LinuxOpenFile, ChosenFileIsAnsweredAndBecomesTheCurrentFolder) {
    // The file lies one folder below the start folder, so the last check can tell the chosen
    // file's folder from the one the dialog opened in.
    const QString file = dir_.filePath("sub/icon.ico");
    test::WriteFile(file, "icon");
    whenShown([&](QFileDialog* d) {
        d->selectFile(file);
        // QFileDialog::accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept"); // the Open button's slot
    });
    const auto got = platform_.openFile(
        QString(), QStringLiteral("Windows Icons (*.ico, *.icn)|*.ico;*.icn|All Files (*.*)|*.*"),
        4100, dir_.path());
    ASSERT_TRUE(got.has_value());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(*got).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    EXPECT_EQ(QDir::current().canonicalPath(), QFileInfo(file).canonicalPath());
}

// The names the dialog lists in its folder, once the folder has been read.
QStringList listed(QFileDialog* d) {
    // This is the object name inside Qt's own dialog. Without the view the list comes back empty,
    // so a caller that is waiting simply asks again.
    auto* view = d->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view || !view->model())
        return names;
    // Rows are counted below the view's root, which is the folder shown; the model's own top level
    // is not that folder.
    const QModelIndex root = view->rootIndex();
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        names << view->model()->index(r, 0, root).data().toString();
    // Sorted so that the dialog's display order does not matter; expected lists must be in the
    // same plain string order.
    names.sort();
    return names;
}

TEST_F(LinuxOpenFile, HostProgramsFilterListsOnlyWhatCanStart) {
    test::WriteFile(dir_.filePath("tool"), "#!/usr/bin/python3\n", 0755);
    test::WriteFile(dir_.filePath("run.sh"), "echo\n");
    test::WriteFile(dir_.filePath("app.desktop"), "[Desktop Entry]\n");
    test::WriteFile(dir_.filePath("notes.txt"), "text\n");
    test::WriteFile(dir_.filePath("setup.exe"), "MZ");
    QDir().mkpath(dir_.filePath("sub"));
    QStringList programs, everything;
    whenShown([&](QFileDialog* d) {
        const QStringList expected{"app.desktop", "run.sh", "sub", "tool"};
        // Qt reads folders in the background, so the names arrive some time after the dialog
        // opens. If they never match, the list taken next shows the difference in the final check.
        test::WaitUntil([&] { return listed(d) == expected; });
        programs = listed(d);
        // The user picks "All Files (*)" in the list of filters.
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // Index 2 is "All Files (*)", after "Programs" at 0 and the host entry at 1. Setting the
        // index from code does not send the activated signals, so they are emitted by hand.
        types->setCurrentIndex(2);
        emit types->activated(2); // what the combo box sends for a user's pick
        emit types->textActivated(types->itemText(2));
        // Six names are the five files written above and the folder "sub".
        test::WaitUntil([&] { return listed(d).size() == 6; });
        everything = listed(d);
    });
    // The answer is not used: the callback leaves the dialog open and whenShown rejects it.
    platform_.openFile(QStringLiteral("Browse"),
                       QStringLiteral("Programs|*.exe;*.bat;*.com;*.pif;*.lnk|All Files (*.*)|*.*"),
                       1052676, dir_.path());
    EXPECT_EQ(programs, (QStringList{"app.desktop", "run.sh", "sub", "tool"}));
    EXPECT_EQ(everything,
              (QStringList{"app.desktop", "notes.txt", "run.sh", "setup.exe", "sub", "tool"}));
}

} // namespace
} // namespace sq
