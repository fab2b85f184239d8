// The six pages: their texts, the buttons on each, moving between them, and error 506.
#include "tests/support/artifacts.h"
#include "tests/wizard/wizardfixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QPointer>

namespace sq {
namespace {

struct Page {
    int number;
    bool back;
    bool next;
};

// The button states on each page when reached by the buttons.
const Page kPages[] = {{1, false, true}, {2, true, true}, {3, true, true},
                       {4, true, true},  {5, true, true}, {6, true, false}};

TEST_F(WizardTest, NextWalksEveryPageAndBackWalksThemAgain) {
    Wizard& w = open();
    for (const Page& page : kPages) {
        if (page.number > 1)
            click(w.ui.Command2);
        EXPECT_EQ(w.page, page.number);
        EXPECT_EQ(w.ui.StepNum->text(), QString::number(page.number) + '.');
        EXPECT_EQ(w.ui.Command1->isEnabled(), page.back) << page.number;
        EXPECT_EQ(w.ui.Command2->isEnabled(), page.next) << page.number;
    }
    for (int k = 5; k >= 0; --k) {
        if (k < 5)
            click(w.ui.Command1);
        const Page& page = kPages[k];
        EXPECT_EQ(w.page, page.number);
        EXPECT_EQ(w.ui.StepNum->text(), QString::number(page.number) + '.');
        EXPECT_EQ(w.ui.Command1->isEnabled(), page.back) << page.number;
        EXPECT_EQ(w.ui.Command2->isEnabled(), page.next) << page.number;
    }
}

TEST_F(WizardTest, NextNextShowsPageThreeAndBackBackPageOne) {
    Wizard& w = open();
    click(w.ui.Command2);
    click(w.ui.Command2);
    EXPECT_EQ(w.page, 3);
    EXPECT_EQ(w.ui.StepNum->text(), "3.");
    EXPECT_TRUE(w.ui.StepInfo->text().startsWith("You are now prompted"));
    click(w.ui.Command1);
    click(w.ui.Command1);
    EXPECT_EQ(w.page, 1);
    EXPECT_FALSE(w.ui.Command1->isEnabled());
    EXPECT_TRUE(w.ui.Command2->isEnabled());
    EXPECT_TRUE(w.ui.StepInfo->text().startsWith("First, right-click"));
}

TEST_F(WizardTest, EachStepShowsTheHourglassAndEndsWithTheArrow) {
    Wizard& w = open();
    p.calls.clear();
    click(w.ui.Command2);
    ASSERT_EQ(p.named("setBusy").size(), 2u);
    EXPECT_EQ(p.named("setBusy")[0].args, QStringList{"1"});
    EXPECT_EQ(p.named("setBusy")[1].args, QStringList{"0"});
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(WizardTest, AnyOtherCommandThanNextOrBackChangesNothing) {
    Wizard& w = open();
    click(w.ui.Command2);
    for (const char* command : {"Next", "BACK", "", "forward"}) {
        ShowWizard(QString(command));
        EXPECT_EQ(w.page, 2) << command;
        EXPECT_EQ(w.ui.StepNum->text(), "2.");
    }
}

TEST_F(WizardTest, EveryPageReadsAsWrittenWithThisProgramsPath) {
    const QString program = quotedProgram();
    const QString texts[] = {
        "First, right-click on the desktop (background).  From the popup menu that appears, "
        "choose New and then Shortcut.",
        "Under 'Command line', type the location of your Snapquit file in quotations.  I believe "
        "yours would be:\n\n" +
            program + "\n(Yes, you DO want to type the quotation marks)",
        "You are now prompted to select a name for the shortcut.  Here, you can type anything.  "
        "You might want to use 'Snapquit' or 'MS-DOS Mode'.  When you're done, press the "
        "'Finish' button.",
        "After that window disappears, you will see a new icon on the desktop.  Right-click on "
        "it and choose Properties.  Then, go to the Shortcut tab at the top of the window that "
        "appears.",
        "After 'Target', you should see the same text you typed in earlier.  After the last "
        "quotation mark, type the command line argument you want to use.  If you want to go to "
        "MS-DOS Mode, you would edit the line so it looked like: \n" +
            program + " /D\nSee the help file for a full list of command line arguments.",
        "While you're at this Properties screen, you may change the icon of the shortcut.  To do "
        "so, simply press the 'Change Icon' button.  When you are done, press the 'OK' button.",
    };
    Wizard& w = open();
    for (int page = 1; page <= 6; ++page) {
        if (page > 1)
            click(w.ui.Command2);
        EXPECT_EQ(w.ui.StepInfo->text(), texts[page - 1]) << page;
        EXPECT_EQ(w.ui.StepInfo->text().contains(program), page == 2 || page == 5) << page;
        EXPECT_EQ(w.ui.StepInfo->toolTip(), QString()) << page; // a short path needs none
    }
    EXPECT_TRUE(QDir::isAbsolutePath(p.programFolder()));
}

// A program folder longer than the label is wide.
class DeepFolderPlatform : public TestPlatform {
public:
    QString folder;
    QString programDir() override { return folder; }
};

TEST_F(WizardTest, AFolderTooLongForTheLabelIsCutInItsMiddle) {
    {
        DeepFolderPlatform deep;
        deep.folder = "/home/someone/Applications/" + QString(60, 'x') + "/and/yet/more/" +
                      QString(40, 'y') + "/bin";
        Wizard& w = open();
        click(w.ui.Command2);
        const QFontMetrics fm(w.ui.StepInfo->font());
        const int room = w.ui.StepInfo->contentsRect().width();
        const QString pathLine = w.ui.StepInfo->text().split('\n').value(2);
        EXPECT_TRUE(pathLine.startsWith("\"/home/someone/")) << pathLine.toStdString();
        EXPECT_TRUE(pathLine.endsWith("/bin/snapquit\"")) << pathLine.toStdString();
        EXPECT_TRUE(pathLine.contains(QChar(0x2026))) << pathLine.toStdString();
        EXPECT_LE(fm.horizontalAdvance(pathLine), room);
        // The whole path is still there to read, in the tool tip.
        EXPECT_EQ(w.ui.StepInfo->toolTip(), '"' + deep.folder + "/snapquit\"");
        for (int k = 0; k < 3; ++k)
            click(w.ui.Command2);
        const QString targetLine = w.ui.StepInfo->text().split('\n').value(1);
        EXPECT_TRUE(targetLine.endsWith("/bin/snapquit\" /D")) << targetLine.toStdString();
        EXPECT_LE(fm.horizontalAdvance(targetLine), room);
        EXPECT_EQ(w.ui.StepInfo->toolTip(), '"' + deep.folder + "/snapquit\" /D");
        w.grab().save(ArtifactsDir() + "/wizard-page5-longfolder.png");
        click(w.ui.Command2);
        EXPECT_EQ(w.ui.StepInfo->toolTip(), QString());
        delete &w;
    }
    setPlatform(&p);
}

class PageOutOfRangeTest : public WizardTest, public ::testing::WithParamInterface<int> {};

TEST_P(PageOutOfRangeTest, IsError506ThenTheConfigureWindowComesBackAndTheWizardCloses) {
    const int page = GetParam();
    QPointer<Wizard> w = &open();
    ASSERT_TRUE(form3().isMinimized());
    p.calls.clear();
    EXPECT_FALSE(ends([&] { ShowInfo(page); }));
    const QStringList boxes = p.boxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], "An error has occurred. Snapquit could not read an internal variable.  "
                        "For more information, contact " +
                            SupportAddress() + ".  Press 'F1' now for help with Snapquit errors.");
    EXPECT_EQ(boxes[1], "Error 506 occurred in module Snapquit:Wizard:ShowInfo[" +
                            QString::number(page) +
                            "].  Snapquit may be or become unstable.  It is recommended that you "
                            "restart Snapquit.");
    EXPECT_FALSE(form3().isMinimized());
    EXPECT_TRUE(form3().isVisible());
    EXPECT_EQ(OpenWizard(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(p.named("notifyIcon").empty()); // the program carries on, icon and all
}

INSTANTIATE_TEST_SUITE_P(Pages, PageOutOfRangeTest, ::testing::Values(0, 7, -1, 32767));

TEST_F(WizardTest, StepsPastEitherEndAreError506) {
    // The buttons never get there; the procedure itself still refuses.
    for (const char* command : {"back", "next"}) {
        Wizard& w = open();
        w.page = command == QString("back") ? 1 : 6;
        p.calls.clear();
        ShowWizard(QString(command));
        EXPECT_TRUE(p.boxTexts().value(1).contains(
            command == QString("back") ? "Wizard:ShowInfo[0]" : "Wizard:ShowInfo[7]"))
            << command;
        EXPECT_EQ(OpenWizard(), nullptr);
        EXPECT_EQ(p.busyDepth, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace sq
