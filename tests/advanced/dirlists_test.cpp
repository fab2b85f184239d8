// The directory list: what it shows, opening folders, and the loader and the reset pointing it
// at the Windows directory.
#include "settings/apply.h"
#include "settings/settings.h"
#include "tests/advanced/advancedfixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace sq {
namespace {

class DirListTest : public AdvancedTest {
protected:
    void SetUp() override {
        win = folder("windows");
        folder("windows/system");
        folder("windows/Fonts");
        folder("windows/command/ebd");
        folder("windows/.hidden");
        file("windows/win.ini");
    }
    // Opens an entry as the user does, by a double click on it. QTest's double click arrives
    // as two single clicks here, so the second press brings its double-click event itself.
    void doubleClick(const QString& path) {
        QListWidgetItem* item = dirEntry(path);
        ASSERT_NE(item, nullptr);
        ui().Dir->scrollToItem(item);
        QWidget* view = ui().Dir->viewport();
        const QPointF at = ui().Dir->visualItemRect(item).center();
        QTest::mouseClick(view, Qt::LeftButton, {}, at.toPoint());
        for (QEvent::Type type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, {});
            QApplication::sendEvent(view, &event);
        }
    }
    void pressEnterOn(const QString& path) {
        QListWidgetItem* item = dirEntry(path);
        ASSERT_NE(item, nullptr);
        ui().Dir->setCurrentItem(item);
        QTest::keyClick(ui().Dir, Qt::Key_Return);
    }
    QString win;
};

TEST_F(DirListTest, ShowsTheAncestorsFromTheRootThenTheSubfoldersSorted) {
    SetWindowsDirectory(win);
    EXPECT_EQ(ui().sqwin->text(), win);
    EXPECT_EQ(DirPath(f()), win);
    // Folders only, hidden ones left out, sorted without regard to case.
    EXPECT_EQ(dirTexts(),
              ancestorsOfTop() + QStringList({"windows", "command", "Fonts", "system"}));
    EXPECT_EQ(DirItemPath(ui().Dir->currentItem()), win);
    EXPECT_EQ(ui().Drive->currentData().toString(), DriveRootOf(f(), win));
}

TEST_F(DirListTest, OpeningASubfolderAndAnAncestorSetsSqwinAtOnce) {
    SetWindowsDirectory(win);
    f().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    p.calls.clear();

    doubleClick(win + "/command");
    EXPECT_EQ(ui().sqwin->text(), win + "/command");
    EXPECT_EQ(dirTexts(), ancestorsOfTop() + QStringList({"windows", "command", "ebd"}));

    doubleClick(win + "/command/ebd");
    EXPECT_EQ(ui().sqwin->text(), win + "/command/ebd");

    // Enter opens the entry and does not reach the window's default button (Save).
    pressEnterOn(top());
    EXPECT_EQ(ui().sqwin->text(), top());
    EXPECT_EQ(DirPath(f()), top());
    EXPECT_EQ(dirTexts(), ancestorsOfTop() + QStringList({"windows"}));
    EXPECT_TRUE(f().isVisible());

    // Nothing is stored until Save.
    EXPECT_TRUE(p.named("saveSetting").empty());
    EXPECT_TRUE(p.named("beep").empty());
}

TEST_F(DirListTest, AFolderGoneSinceTheListWasReadBeepsAndKeepsSqwin) {
    SetWindowsDirectory(win);
    ASSERT_TRUE(QDir(win + "/Fonts").removeRecursively());
    p.calls.clear();
    Dir_Open(f(), dirEntry(win + "/Fonts"));
    EXPECT_EQ(p.named("beep").size(), 1u);
    EXPECT_EQ(ui().sqwin->text(), win);
    EXPECT_EQ(DirPath(f()), win);
}

TEST_F(DirListTest, TheLoaderPointsTheListsAtTheStoredDirectory) {
    store({{"sqverstr", "5100"}, {"sqiconstr", "red"}, {"sqwinstr", win + "/system/"}});
    ASSERT_FALSE(ends([] { GetSettings(); }));
    // sqwin ends up naming the folder Dir shows.
    EXPECT_EQ(ui().sqwin->text(), win + "/system");
    EXPECT_EQ(DirPath(f()), win + "/system");
    EXPECT_EQ(DirItemPath(ui().Dir->currentItem()), win + "/system");
}

// A directory that is not there (the classic default on this host) is no error: sqwin shows the
// text as given and the lists stay where they were.
TEST_F(DirListTest, TheLoaderAndTheResetIgnoreAMissingDirectory) {
    SetWindowsDirectory(win);
    const QStringList shown = dirTexts();
    const int drive = ui().Drive->currentIndex();
    p.calls.clear();

    for (const QString& stored :
         {QString(), QStringLiteral("c:\\windows"), win + "/missing", QStringLiteral("windows")}) {
        SCOPED_TRACE(stored.toStdString());
        store({{"sqverstr", "5100"}, {"sqiconstr", "red"}, {"sqwinstr", stored}});
        ASSERT_FALSE(ends([] { GetSettings(); }));
        EXPECT_EQ(ui().sqwin->text(), stored.isEmpty() ? "c:\\windows" : stored);
        EXPECT_EQ(dirTexts(), shown);
        EXPECT_EQ(ui().Drive->currentIndex(), drive);
    }
    ResetDefaults();
    EXPECT_EQ(ui().sqwin->text(), "c:\\windows");
    EXPECT_EQ(dirTexts(), shown);
    EXPECT_TRUE(p.named("beep").empty());
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

TEST_F(DirListTest, TheListsStartOnTheCurrentFolderWithSqwinUntouched) {
    UnloadForm3();
    ASSERT_TRUE(p.setCurrentDir(win));
    ConnectAdvancedTab(form3());
    ConnectAdvancedTab(form3()); // the second call connects nothing twice
    EXPECT_EQ(DirPath(f()), win);
    EXPECT_EQ(ui().sqwin->text(), "[working]");
    EXPECT_GE(ui().Drive->currentIndex(), 0);

    // One connection: one dialog for one click.
    ui().SSbrowse->click();
    EXPECT_EQ(p.named("openFile").size(), 1u);
}

} // namespace
} // namespace sq
