// The six pages: their texts, the buttons on each, moving between them, and error 506.
#include "tests/support/artifacts.h"
#include "tests/wizard/wizardfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QTextDocument>

#include <cmath>

namespace sq {
namespace {

// One row per page: its number and whether Back and Next are enabled on it. The rows stand in page
// order, so page n is at index n - 1.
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
    // The walk forward ended on page 6, so the first round clicks nothing and checks that page
    // again. Each later round goes back one: k = 4 expects page 5, k = 0 page 1.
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
    // Opening the wizard sets the busy pointer too, so the record is emptied to leave just the two
    // calls of this one step.
    p.calls.clear();
    click(w.ui.Command2);
    ASSERT_EQ(p.named("setBusy").size(), 2u);
    EXPECT_EQ(p.named("setBusy")[0].args, QStringList{"1"});
    EXPECT_EQ(p.named("setBusy")[1].args, QStringList{"0"});
    // The depth must be back at 0, or the hourglass would stay after the step.
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(WizardTest, AnyOtherCommandThanNextOrBackChangesNothing) {
    Wizard& w = open();
    click(w.ui.Command2);
    // "Next" and "BACK" differ from the accepted words in case alone, so this also pins the
    // comparison as case-sensitive. Page 2 is the place to try it, since a step in either
    // direction would show there.
    for (const char* command : {"Next", "BACK", "", "forward"}) {
        ShowWizard(QString(command));
        EXPECT_EQ(w.page, 2) << command;
        EXPECT_EQ(w.ui.StepNum->text(), "2.");
    }
}

TEST_F(WizardTest, EveryPageReadsAsWrittenWithThisProgramsPath) {
    // The expected texts are built around the path with its quotation marks, so the test holds
    // wherever the program folder lies.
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
        // Checked apart from the full text, so that a path appearing on a wrong page is named as
        // such.
        EXPECT_EQ(w.ui.StepInfo->text().contains(program), page == 2 || page == 5) << page;
        EXPECT_EQ(w.ui.StepInfo->toolTip(), QString()) << page; // a short path needs none
    }
    // The comparisons above would also pass with a relative path, which would be of no use in a
    // shortcut.
    EXPECT_TRUE(QDir::isAbsolutePath(p.programFolder()));
}

// Widest line of text laid out as a word-wrapped label of that width lays it out.
int WidestLine(const QLabel& label, const QString& text) {
    QTextDocument doc;
    // A text document has a margin of its own by default, which would be added to the measured
    // width.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label.font());
    QTextOption option;
    // Lines break between words and not inside one, so a folder name too long for the label sticks
    // out instead of being split. That overhang is what the caller looks for.
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setPlainText(text);
    doc.setTextWidth(label.contentsRect().width());
    // Rounded up, so that even part of a pixel too much counts: 300.2 becomes 301 and no longer
    // fits 300.
    return static_cast<int>(std::ceil(doc.size().width()));
}

// The window's controls all inside it, and the page text above the line under it.
void ExpectNothingClipped(Wizard& w, const QString& what) {
    // rect() starts at 0,0 and a child's geometry is given in its parent's coordinates, so the two
    // can be compared without mapping.
    const QRect inside = w.rect();
    // The controls have different classes; the casts give the list the one element type that the
    // loop needs.
    for (QWidget* c : {static_cast<QWidget*>(w.ui.StepNum), static_cast<QWidget*>(w.ui.StepInfo),
                       static_cast<QWidget*>(w.ui.Line1), static_cast<QWidget*>(w.ui.Check1),
                       static_cast<QWidget*>(w.ui.Command1), static_cast<QWidget*>(w.ui.Command2),
                       static_cast<QWidget*>(w.ui.Command3)})
        EXPECT_TRUE(inside.contains(c->geometry()))
            << what.toStdString() << " " << c->objectName().toStdString();
    QLabel& info = *w.ui.StepInfo;
    // The height the wrapped text needs at the label's present width. This says nothing of a
    // single word that is too wide, hence the separate width check after it.
    EXPECT_LE(info.heightForWidth(info.width()), info.height()) << what.toStdString();
    EXPECT_LE(WidestLine(info, info.text()), info.contentsRect().width()) << what.toStdString();
    EXPECT_LT(info.geometry().bottom(), w.ui.Line1->y()) << what.toStdString();
}

// A program folder longer than a line of the label: a per-user install under a long home.
class DeepFolderPlatform : public TestPlatform {
public:
    // Empty until the test fills it, which has to happen before the wizard asks for its texts.
    QString folder;
    QString programDir() override { return folder; }
};

struct DeepFolder {
    const char* name;
    QString folder;
};

class DeepFolderTest : public WizardTest, public ::testing::WithParamInterface<DeepFolder> {};

// The inner block limits the life of the second platform: the wizard is opened and deleted while
// it exists, and the fixture's own platform is put back once it is gone.
TEST_P(DeepFolderTest, PagesTwoAndFiveShowTheWholeLineToSelectAndNothingIsCut) {
    {
        DeepFolderPlatform deep;
        deep.folder = GetParam().folder;
        const QString program = '"' + deep.folder + "/snapquit\"";
        Wizard& w = open();
        const QString folder = QStringLiteral(SNAPQUIT_ARTIFACTS);
        // Saving a picture does not create missing folders, and mkpath is content when the folder
        // already exists.
        QDir().mkpath(folder);
        QApplication::setActiveWindow(&w);
        for (int page = 1; page <= 6; ++page) {
            if (page > 1)
                click(w.ui.Command2);
            const QString text = w.ui.StepInfo->text();
            // Runs on all six pages, before the loop skips those that do not show the path.
            ExpectNothingClipped(w, QString("page %1").arg(page));
            if (page != 2 && page != 5)
                continue;
            // The text right after the path is part of what is looked for, so a path cut short or
            // without its closing quotation mark fails. On page 2 a line break follows it, on page
            // 5 the option.
            EXPECT_TRUE(text.contains(page == 2 ? program + "\n(Yes" : program + " /D\n"))
                << page << " " << text.toStdString();
            // U+2026 is the ellipsis that a shortened path would carry. With the path shown whole
            // there is nothing for a tooltip to add either.
            EXPECT_FALSE(text.contains(QChar(0x2026))) << page;
            EXPECT_TRUE(w.ui.StepInfo->toolTip().isEmpty()) << page;
            // The name of the folder case goes into the file name, as in
            // wizard-page2-longhome.png, so the two cases do not overwrite each other's pictures.
            EXPECT_TRUE(w.grab().save(
                folder + QString("/wizard-page%1-%2.png").arg(page).arg(GetParam().name)));
            // Selected and copied as a user does: a click into the text, then the keyboard.
            EXPECT_EQ(w.ui.StepInfo->textInteractionFlags(),
                      Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            // Two pixels in from the corner lies within the label; the click also gives it the
            // focus that Tab does not.
            QTest::mouseClick(w.ui.StepInfo, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::keyClick(w.ui.StepInfo, Qt::Key_A, Qt::ControlModifier);
            // The label hands paragraphs out as U+2029; the clipboard gets line breaks.
            EXPECT_EQ(w.ui.StepInfo->selectedText().replace(QChar::ParagraphSeparator, '\n'), text)
                << page;
            QTest::keyClick(w.ui.StepInfo, Qt::Key_C, Qt::ControlModifier);
            EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(program)) << page;
        }
        // The window keeps one size from page to page, grown once for the tallest.
        EXPECT_EQ(w.width(), 333);
        EXPECT_GE(w.height(), 157);
        // Deleted at once and not left to the event loop, so that no wizard outlives the platform
        // it was opened with.
        delete &w;
    }
    // The other platform was destroyed at the end of the block; without this line the fixture's
    // clean-up and later calls could reach a dead object.
    setPlatform(&p);
}

// The lambda makes the case's name the last part of the test's name. Such names may hold letters,
// digits and underscores, so a new case must not use blanks or hyphens in it.
INSTANTIATE_TEST_SUITE_P(
    Folders, DeepFolderTest,
    ::testing::Values(
        // About 120 characters, in folders of ordinary length.
        DeepFolder{"longhome", "/home/maximiliane.mustermann-oberhauser/.local/share/applications/"
                               "snapquit-5.1.0/libexec/snapquit/bin/release/x86_64"},
        // Blanks in the folder names, as on a mounted stick.
        DeepFolder{"blanks", "/media/someone/USB STICK 64GB/Portable Programs/Snapquit Tray "
                             "Utility/version 5.1.0 for Linux/libexec/snapquit"}),
    [](const ::testing::TestParamInfo<DeepFolder>& info) { return std::string(info.param.name); });

TEST_F(WizardTest, OpensWithTheFocusOnNextSoSpaceTurnsThePage) {
    Wizard& w = open();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.ui.Command2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(w.page, 2);
    // Space would have toggled this box had the focus been on it, so the tick still being there
    // confirms which control took the key.
    EXPECT_TRUE(w.ui.Check1->isChecked());
    // The text takes the focus only when clicked: Tab still goes from button to button.
    EXPECT_FALSE(w.ui.StepInfo->focusPolicy() & Qt::TabFocus);
}

class PageOutOfRangeTest : public WizardTest, public ::testing::WithParamInterface<int> {};

TEST_P(PageOutOfRangeTest, IsError506ThenTheConfigureWindowComesBackAndTheWizardCloses) {
    const int page = GetParam();
    // A QPointer turns null when its object is deleted, so it can be asked at the end whether the
    // wizard is really gone.
    QPointer<Wizard> w = &open();
    // The starting state that gives the later check its meaning: the error has to bring this
    // window back.
    ASSERT_TRUE(form3().isMinimized());
    p.calls.clear();
    // False means that the error does not end the program.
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
    // The wizard is already given up here, though its object still lives until the deferred
    // deletion is delivered in the next line.
    EXPECT_EQ(OpenWizard(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(p.named("notifyIcon").empty()); // the program carries on, icon and all
}

// 0 and 7 lie just outside the pages 1 to 6, -1 is below zero and 32767 is the largest signed
// 16-bit number.
INSTANTIATE_TEST_SUITE_P(Pages, PageOutOfRangeTest, ::testing::Values(0, 7, -1, 32767));

TEST_F(WizardTest, StepsPastEitherEndAreError506) {
    // The buttons never get there; the procedure itself still refuses.
    for (const char* command : {"back", "next"}) {
        Wizard& w = open();
        // The page is set directly because the buttons are disabled at the ends. "back" from 1
        // then asks for page 0 and "next" from 6 for page 7.
        w.page = command == QString("back") ? 1 : 6;
        p.calls.clear();
        ShowWizard(QString(command));
        // value(1) gives an empty string when there is no second box, so a missing message fails
        // the check instead of reading past the list.
        EXPECT_TRUE(p.boxTexts().value(1).contains(
            command == QString("back") ? "Wizard:ShowInfo[0]" : "Wizard:ShowInfo[7]"))
            << command;
        EXPECT_EQ(OpenWizard(), nullptr);
        // The step that fails has to release the busy pointer as well.
        EXPECT_EQ(p.busyDepth, 0);
        // Removes the closed wizard before the next round opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace sq
