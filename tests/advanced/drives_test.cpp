// The drive list: which file systems it offers and how it names them, and changing the drive,
// to one that reads and to one that does not.
#include "settings/apply.h"
#include "tests/advanced/advancedfixture.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QTest>

#include <set>

namespace sq {
namespace {

// Checks the filter and the naming of drives as plain functions, then changes drives in a list of
// the test's own. DriveChangeTest puts its drives and its own reading check into Disks(), which
// AdvancedTest's destructor resets, so this machine's mounts play no part there. Entry 0 is the
// root, 1 the stick and 2 the floppy, which refuses to be read. A change goes from Drive to Dir
// and sqwin, and a refused one has to leave all three as they were. DriveDropDownTest repeats this
// through the open list, by mouse and by keys.
struct VolumeCase {
    const char* root;
    const char* type;
    bool offered;
};

TEST(DriveListFilter, OffersTheFileSystemsAUserWouldRecognise) {
    // Neither column decides alone: /run/lock is refused in spite of its ext4, while a stick below
    // /run/media is offered although /run itself is not.
    const VolumeCase cases[] = {
        {"/home", "ext4", true},
        {"/boot/efi", "vfat", true},
        {"/media/usb", "vfat", true},
        {"/mnt/share", "cifs", true},
        {"/run/media/ann/STICK", "exfat", true},
        {"/proc", "proc", false},
        {"/proc/sys/fs/binfmt_misc", "autofs", false},
        {"/sys/fs/cgroup", "cgroup2", false},
        {"/sys/firmware/efi/efivars", "efivarfs", false},
        {"/dev", "devtmpfs", false},
        {"/dev/shm", "tmpfs", false},
        {"/dev/mqueue", "mqueue", false},
        {"/run", "tmpfs", false},
        {"/run/user/1000", "tmpfs", false},
        {"/run/user/1000/doc", "fuse.portal", false},
        {"/run/lock", "ext4", false},
        {"/tmp", "tmpfs", false},
        {"/snap/core22/1122", "squashfs", false},
        {"/var/lib/docker/overlay2/abc/merged", "overlay", false},
    };
    for (const VolumeCase& c : cases)
        EXPECT_EQ(IsUserVolume(c.root, c.type), c.offered) << c.root << " " << c.type;
}

TEST(DriveListFilter, NamesADriveByItsMountPointAndLabel) {
    // Without a label the root gets the word root in the brackets, while /home stays bare.
    EXPECT_EQ(DriveText("/", ""), "/ (root)");
    EXPECT_EQ(DriveText("/", "debian"), "/ (debian)");
    EXPECT_EQ(DriveText("/home", ""), "/home");
    EXPECT_EQ(DriveText("/media/usb", "STICK"), "/media/usb (STICK)");
}

TEST(DriveListFilter, ThisMachineHasTheRootFirstAndNoKernelFileSystems) {
    const std::vector<DriveEntry> drives = MountedDrives();
    // Has to stop the test here, since front() of an empty vector is undefined.
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().root, "/");
    // The label differs from machine to machine, so only the beginning is compared.
    EXPECT_TRUE(drives.front().text.startsWith("/ ("));
    std::set<QString> seen;
    for (const DriveEntry& d : drives) {
        // The slash is added before comparing, so /dev/shm counts as below /dev but a folder such
        // as /devices would not.
        for (const char* hidden : {"/proc", "/sys", "/dev"})
            EXPECT_FALSE(d.root == hidden || d.root.startsWith(QString(hidden) + '/'))
                << d.root.toStdString();
        // insert reports false for a root that is already in the set, which is how a drive listed
        // twice is found.
        EXPECT_TRUE(seen.insert(d.root).second) << d.root.toStdString() << " twice";
        EXPECT_TRUE(QFileInfo(d.root).isDir()) << d.root.toStdString();
    }
}

class DriveChangeTest : public AdvancedTest {
protected:
    void SetUp() override {
        win = folder("windows");
        stick = folder("stick");
        folder("stick/music");
        floppy = folder("floppy");
        // The tests below use these positions as indexes, so the order matters.
        useDrives({{"/", "/ (root)"}, {stick, stick + " (STICK)"}, {floppy, floppy + " (FLOPPY)"}});
        // The floppy's folder exists and could be read, so it is refused here by its path; other
        // folders get the real check.
        Disks().canRead = [this](const QString& dir) {
            return dir != floppy && CanReadDirectory(dir);
        };
        // Each test starts on entry 0 with win shown, and the calls made on the way there are
        // dropped, so later counts belong to the test alone.
        SetWindowsDirectory(win);
        p.calls.clear();
    }
    QString win, stick, floppy;
};

TEST_F(DriveChangeTest, TheLoaderPointsDriveAtTheDirectorysDrive) {
    EXPECT_EQ(ui().Drive->currentIndex(), 0);
    // This path lies below both the root and the stick; the nearer of the two has to be chosen.
    SetWindowsDirectory(stick + "/music");
    EXPECT_EQ(ui().Drive->currentText(), stick + " (STICK)");
    // Dir starts at the drive's root, not at "/".
    EXPECT_EQ(dirTexts(), (QStringList{stick, "music"}));
    EXPECT_TRUE(p.named("beep").empty());
}

TEST_F(DriveChangeTest, AnUnreadableDriveBeepsSaysSoAndGoesBack) {
    ui().Drive->setCurrentIndex(2);

    // A negative index means that the call was never made, and the order checks below would then
    // prove nothing.
    const int beep = p.indexOf("beep");
    ASSERT_GE(beep, 0);
    // The normal pointer is back before the beep, and stays.
    EXPECT_GE(p.indexOf("setBusy"), 0);
    EXPECT_LT(p.indexOf("setBusy"), beep);
    EXPECT_EQ(p.busyDepth, 0);
    const auto boxes = p.named("messageBox");
    // Going back to entry 0 changes the index once more; a single box shows that this did not
    // count as another failed drive.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].args, (QStringList{"Cannot read from device " + floppy + " (FLOPPY)", "0",
                                          "Snapquit", "", "0"}));
    EXPECT_GT(p.indexOf("messageBox"), beep);

    EXPECT_EQ(ui().sqwin->text(), win);
    EXPECT_EQ(DirPath(f()), win);
    EXPECT_EQ(ui().Drive->currentIndex(), 0);
}

TEST_F(DriveChangeTest, EachDriveComesBackToTheFolderItShowedLast) {
    // The stick has shown no folder yet, so it opens at its root; after the next step it has music
    // to come back to.
    ui().Drive->setCurrentIndex(1);
    EXPECT_EQ(ui().sqwin->text(), stick);
    EXPECT_EQ(dirTexts(), (QStringList{stick, "music"}));
    Dir_Open(f(), dirEntry(stick + "/music"));
    EXPECT_EQ(ui().sqwin->text(), stick + "/music");

    ui().Drive->setCurrentIndex(0);
    EXPECT_EQ(ui().sqwin->text(), win);
    ui().Drive->setCurrentIndex(1);
    EXPECT_EQ(ui().sqwin->text(), stick + "/music");

    // A folder removed meanwhile: the drive shows its root.
    ASSERT_TRUE(QDir(win).removeRecursively());
    // The root drive still remembers win, which has just been removed. It falls back to its own
    // root without a beep, unlike a drive that cannot be read.
    ui().Drive->setCurrentIndex(0);
    EXPECT_EQ(ui().sqwin->text(), "/");
    EXPECT_EQ(dirTexts().value(0), "/");
    EXPECT_TRUE(p.named("beep").empty());
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(DriveChangeTest, ReadingTheDrivesAgainKeepsTheSelectionOnDirsDrive) {
    ui().Drive->setCurrentIndex(1);
    // The stick moves from position 1 to 2, and the floppy takes its place. Keeping the old index
    // would select the floppy and bring up the error box, so the selection has to follow the
    // drive's path.
    useDrives({{"/", "/ (root)"}, {floppy, floppy + " (FLOPPY)"}, {stick, stick + " (STICK)"}});
    EXPECT_EQ(ui().Drive->currentText(), stick + " (STICK)");
    EXPECT_EQ(ui().sqwin->text(), stick);
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

// The open list, as the user works it: the window shown and the drive list holding the focus.
class DriveDropDownTest : public DriveChangeTest {
protected:
    void SetUp() override {
        DriveChangeTest::SetUp();
        f().show();
        f().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f()));
        // A widget on a page that is not in front cannot take the focus, so its tab comes first.
        ui().SqTab->setCurrentWidget(tabOf(ui().Drive));
        ui().Drive->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(ui().Drive->hasFocus());
        p.calls.clear();
    }
    // Climbs from w through its parents to the one that is a page of SqTab. w must lie inside
    // SqTab, or the climb runs out of parents.
    QWidget* tabOf(QWidget* w) {
        while (ui().SqTab->indexOf(w) < 0)
            w = w->parentWidget();
        return w;
    }
    // The drop-down's list while it is on screen.
    QAbstractItemView* openList() {
        // The view exists while the list is closed too, so being visible is what tells that the
        // list is open.
        QAbstractItemView* view = ui().Drive->view();
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }));
        return view;
    }
    void closedAgain() {
        QAbstractItemView* view = ui().Drive->view();
        EXPECT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
        // Handles events still waiting after the list has closed, so that the checks see the
        // finished change.
        QCoreApplication::processEvents();
    }
    void clickInOpenList(int row) {
        QTest::mouseClick(ui().Drive, Qt::LeftButton);
        QAbstractItemView* view = openList();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        // Down the list to the drive, as the hand goes, then the click.
        QTest::mouseMove(view->viewport(), r.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        closedAgain();
    }
    void pickWithKeys(int row) {
        QTest::keyClick(ui().Drive, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = openList();
        const int from = ui().Drive->currentIndex();
        // One key press for each row between the current entry and the wanted one: from 0 to 2 it
        // is two. It moves only downwards, so row must not be above the current entry.
        for (int k = from; k < row; ++k)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        closedAgain();
    }
};

TEST_F(DriveDropDownTest, AChoiceInTheOpenListChangesTheDriveByMouseAndByKeyboard) {
    for (bool mouse : {true, false}) {
        ui().Drive->setFocus(Qt::TabFocusReason);
        mouse ? clickInOpenList(1) : pickWithKeys(1);
        EXPECT_EQ(ui().Drive->currentText(), stick + " (STICK)") << mouse;
        EXPECT_EQ(ui().sqwin->text(), stick) << mouse;
        EXPECT_EQ(dirTexts(), (QStringList{stick, "music"})) << mouse;
        EXPECT_TRUE(p.named("beep").empty()) << mouse;
        // Back to entry 0 before the keyboard round, because pickWithKeys counts its steps from
        // the current entry.
        SetWindowsDirectory(win);
        ASSERT_EQ(ui().Drive->currentIndex(), 0);
        p.calls.clear();
    }
}

TEST_F(DriveDropDownTest, AnUnreadableDriveChosenInTheOpenListBeepsAndSaysSo) {
    for (bool mouse : {true, false}) {
        ui().Drive->setFocus(Qt::TabFocusReason);
        mouse ? clickInOpenList(2) : pickWithKeys(2);
        EXPECT_GE(p.indexOf("beep"), 0) << mouse;
        EXPECT_EQ(p.boxTexts(), QStringList{"Cannot read from device " + floppy + " (FLOPPY)"})
            << mouse;
        EXPECT_EQ(ui().Drive->currentIndex(), 0) << mouse;
        // The refused drive stays in the list and can be tried again, as the second round does.
        EXPECT_EQ(ui().Drive->count(), 3) << mouse;
        EXPECT_EQ(ui().sqwin->text(), win) << mouse;
        // Otherwise the box from the mouse round would be counted again in the keyboard round,
        // which expects exactly one.
        p.calls.clear();
    }
}

} // namespace
} // namespace sq
