// The Configure window's own controls: the tray-icon choice, Help, Reset, the Timed tab's
// enabling, the books, and where the window opens.
#include "tests/config/configurefixture.h"

#include "app/program.h"
#include "platform/handles.h"
#include "settings/apply.h"
#include "wizard/wizard.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace sq {
namespace {

// The label names only *.ico and *.icn, but the patterns after the bar accept *.png, *.svg and
// *.xpm too.
const QString kIconFilter = QStringLiteral(
    "Windows Icons (*.ico, *.icn)|*.ico;*.icn;*.png;*.svg;*.xpm|All Files (*.*)|*.*");

class Colours : public ConfigureTest {
protected:
    Colours() { start(); }

    // The file is closed when out leaves scope, so the bytes are written out before the path is
    // used.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    // Magenta is none of the colours these tests choose, so a magenta pixel in the middle points
    // to this file.
    QString writePng() {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        const QString path = dir.filePath("mine.png");
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // These tests do not open the window, so isVisible() could not tell the two labels apart.
    // isHidden() tells what was set on the label itself.
    bool placeholderShown() { return !ui().nocustpic->isHidden() && ui().custpic->isHidden(); }
    bool customShown() { return ui().nocustpic->isHidden() && !ui().custpic->isHidden(); }

    QTemporaryDir dir;
};

TEST_F(Colours, CancellingTheDialogSelectsRedWhateverWasSelected) {
    // Blue is chosen first to show that cancelling does not go back to the colour selected before.
    ui().blue->click();
    ui().cust->click(); // no file scripted: the dialog is cancelled
    ASSERT_EQ(p.named("openFile").size(), 1u);
    EXPECT_EQ(p.named("openFile")[0].args.mid(1),
              (QStringList{kIconFilter, "4100", p.currentDir()}));
    EXPECT_TRUE(ui().red->isChecked());
    EXPECT_TRUE(f().custfile.isEmpty());
    EXPECT_TRUE(placeholderShown());
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

TEST_F(Colours, AValidPictureTakesThePlaceholdersPlaceUntilAColourIsChosen) {
    const QString png = writePng();
    p.files = {png};
    ui().cust->click();
    EXPECT_TRUE(ui().cust->isChecked());
    EXPECT_EQ(f().custfile, png);
    EXPECT_TRUE(customShown());
    EXPECT_EQ(ui().custpic->pixmap().toImage().pixelColor(16, 16), QColor(Qt::magenta));
    EXPECT_TRUE(p.boxTexts().isEmpty());

    // Choosing a colour must also forget the file, not only hide the picture.
    ui().cyan->click();
    EXPECT_TRUE(ui().cyan->isChecked());
    EXPECT_TRUE(f().custfile.isEmpty());
    EXPECT_TRUE(placeholderShown());
}

TEST_F(Colours, AFileThatIsNoPictureIsError503ThenRed) {
    // A good picture is set first, so the bad file must also clear what is already shown. Its name
    // ends in .ico, which makes the content and not the ending decide.
    p.files = {writePng()};
    ui().cust->click();
    ASSERT_TRUE(customShown());
    p.calls.clear();
    p.files = {writeFile("notes.ico", "just some text\n")};
    ui().cust->click();
    EXPECT_EQ(p.boxTexts(),
              (QStringList{"An error has occurred. Snapquit could not open the specified file.  "
                           "Make sure it is a Windows compatible icon file.  Press 'F1' now for "
                           "help with Snapquit errors.",
                           "Snapquit will now continue normally after receiving error 503 from "
                           "module Snapquit:ConfigCust[91]."}));
    EXPECT_TRUE(ui().red->isChecked());
    EXPECT_TRUE(f().custfile.isEmpty());
    EXPECT_TRUE(placeholderShown());
}

// The file is stored beside "cust": the next run shows the same picture in the tray and on the
// tab; a file gone by then shows red and says so once.
TEST_F(Colours, ACustomIconSurvivesARestartAndAFileGoneIsReportedOnce) {
    const QString png = writePng();
    p.files = {png};
    ui().cust->click();
    ASSERT_FALSE(save());
    EXPECT_EQ(stored("sqiconstr"), "cust");
    EXPECT_EQ(stored("sqcuststr"), png);
    // Reads p.shownIcon at each call, so after a restart it gives the icon of the present run. The
    // handle is turned back into an icon and its centre pixel taken.
    const auto trayColour = [&] {
        return IconFromHandle(p.shownIcon).pixmap(32).toImage().pixelColor(16, 16);
    };

    restart();
    EXPECT_EQ(trayColour(), QColor(Qt::magenta));
    EXPECT_TRUE(ui().cust->isChecked());
    EXPECT_EQ(f().custfile, png);
    EXPECT_TRUE(customShown());
    EXPECT_TRUE(p.boxTexts().isEmpty());

    ASSERT_TRUE(QFile::remove(png));
    restart();
    // Compared with the red picture sampled the same way, since its centre pixel need not be pure
    // red.
    EXPECT_EQ(trayColour(), ColourPicture("red").pixmap(32).toImage().pixelColor(16, 16));
    EXPECT_TRUE(ui().red->isChecked());
    EXPECT_TRUE(placeholderShown());
    EXPECT_FALSE(cancel());
    // Counted after both the restart and the cancel, so a second report at either point would make
    // it 2.
    EXPECT_EQ(p.boxTexts().filter(png).size(), 1);
    EXPECT_EQ(p.boxTexts().filter("501").size(), 1);

    // Another colour saved forgets the file.
    ui().blue->click();
    ASSERT_FALSE(save());
    EXPECT_EQ(stored("sqcuststr"), "");
}

// The loader selects Custom itself: neither that nor a click while ignoreme is "yes" may ask.
TEST_F(Colours, SelectingCustomWithoutAUsersClickAsksForNoFile) {
    // setChecked() does not send clicked(), so selecting the button this way raises no dialog.
    // cust_Click() is then called directly to show that ignoreme stops it.
    ui().cust->setChecked(true);
    f().ignoreme = "yes";
    f().cust_Click();
    f().ignoreme.clear();
    EXPECT_TRUE(p.named("openFile").empty());
    EXPECT_TRUE(ui().cust->isChecked());
}

// The Help button; the help file lies beside the program when the case says so.
struct HelpCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ in each row.
    const char* name;
    bool fileThere;
    bool viewerStarts;
    QStringList boxes;
    int viewerCalls;
};

class HelpButton : public ConfigureTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpButton, OpensTheWholeFileOrSaysWhyNot) {
    const HelpCase& c = GetParam();
    start();
    if (c.fileThere) {
        QFile file(HelpFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    p.helpAnswer = c.viewerStarts;
    ASSERT_FALSE(ends([] { form3().helpbutt_Click(); }));
    QStringList expected;
    // A copy, because replace() changes the string in place and the case is const.
    for (QString box : c.boxes)
        expected << box.replace("<file>", HelpFilePath());
    EXPECT_EQ(p.boxTexts(), expected);
    const auto help = p.named("showHelp");
    ASSERT_EQ(static_cast<int>(help.size()), c.viewerCalls);
    if (c.viewerCalls) {
        EXPECT_EQ(help[0].args, (QStringList{HelpFilePath(), "0"}));
    }
}

// With the file missing the viewer would start if asked, and still 0 calls are expected: the file
// is looked for first. A viewer that fails counts as 1 call, since the attempt is recorded.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpButton,
    ::testing::Values(
        HelpCase{"Shown", true, true, {}, 1},
        HelpCase{"FileMissing",
                 false,
                 true,
                 {"An error has occurred. Snapquit find the Snapquit Help Desk.  It should have "
                  "been at <file> but could not be started.  You may need to reinstall Snapquit "
                  "and/or the Snapquit Help Desk.  Press 'F1' now for help with Snapquit errors.",
                  "Snapquit will now continue normally after receiving error 509 from module "
                  "Snapquit:CFG:hlpbt[90]."},
                 0},
        HelpCase{"ViewerDoesNotStart",
                 true,
                 false,
                 {"An error has occurred. sqhelp could not be started.  Check to make sure that "
                  "it is properly installed..  Press 'F1' now for help with Snapquit errors.",
                  "Snapquit will now continue normally after receiving error 510 from module "
                  "Snapquit:CFGhlpbt[91]."},
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

class ResetButton : public ConfigureTest {
protected:
    // Moves controls off their defaults so that a reset shows on them, then empties the record so
    // that only the reset's own box is counted. This sits in SetUp() because the ASSERT macros
    // cannot be used in a constructor.
    void SetUp() override {
        start();
        ASSERT_FALSE(open());
        ui().gray->click();
        ui().PromptOnSD->setChecked(true);
        ui().SplashShut->setChecked(false);
        ui().HelpChk->setChecked(false);
        ui().PopupL->item(0)->setText("Log out");
        ui().l2combo->setCurrentIndex(1);
        ui().msdosfile->setText("mine.pif");
        ui().TimeEnabled->click();
        p.calls.clear();
    }
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    void expectTheQuestion() {
        ASSERT_EQ(p.named("messageBox").size(), 1u);
        EXPECT_EQ(p.named("messageBox")[0].args.mid(0, 3),
                  (QStringList{"Are you sure you want to reset all settings to their defaults?",
                               "292", "Reset to Default?"}));
    }
};

TEST_F(ResetButton, AnsweredNoChangesNothing) {
    const QStringList before = controls();
    p.answers = {Answer::No};
    f().rsetbutt_Click();
    expectTheQuestion();
    EXPECT_EQ(controls(), before);
    EXPECT_TRUE(f().isVisible());
}

TEST_F(ResetButton, AnsweredYesPutsTheDefaultsInTheControlsAndStoresNothing) {
    p.answers = {Answer::Yes};
    f().rsetbutt_Click();
    expectTheQuestion();
    EXPECT_TRUE(f().isVisible());
    EXPECT_TRUE(ui().red->isChecked());
    EXPECT_FALSE(ui().PromptOnSD->isChecked());
    EXPECT_TRUE(ui().SplashShut->isChecked());
    EXPECT_TRUE(ui().HelpChk->isChecked());
    EXPECT_EQ(ui().msdosfile->text(), "Exit To Dos.pif");
    // The list in l2combo is two fixed entries followed by the popup names, so "Snapquit", the
    // last of four, stands at index 2 + 3 = 5. The entry renamed "Log out" in SetUp() must be gone
    // from both lists.
    const QStringList names{"Logoff", "MS-DOS Mode", "Reboot", "Snapquit"};
    EXPECT_EQ(items(ui().PopupL), names);
    EXPECT_EQ(items(ui().l2combo), (QStringList{"do nothing", "display popup menu"} + names));
    EXPECT_EQ(ui().l2combo->currentIndex(), 5);
    EXPECT_FALSE(ui().TimeEnabled->isChecked());
    EXPECT_FALSE(ui().TimeFrame->isEnabled());
    EXPECT_EQ(writes(), 0);
}

TEST_F(ConfigureTest, EnableTimedCommandsGreysTheTimedControlsAndKeepsTheirValues) {
    start();
    ASSERT_FALSE(open());
    const QList<QWidget*> timed{ui().TimeFrame, ui().TimeCombo, ui().Hr, ui().Min, ui().TimePrompt};
    // Taken as text in one list, so that one comparison covers the four values. TimeFrame has no
    // value of its own and is left out.
    auto values = [&] {
        return QStringList{QString::number(ui().TimeCombo->currentIndex()), ui().Hr->text(),
                           ui().Min->text(), ui().TimePrompt->isChecked() ? "ticked" : "clear"};
    };
    for (QWidget* w : timed)
        ASSERT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    ui().TimeEnabled->click();
    for (QWidget* w : timed)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The list starts at index 0, so with 2 chosen a value put back to its default would be
    // noticed.
    ui().TimeCombo->setCurrentIndex(2);
    ui().Hr->setText("07");
    ui().Min->setText("30");
    ui().TimePrompt->setChecked(true);
    const QStringList set = values();

    ui().TimeEnabled->click();
    for (QWidget* w : timed)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(values(), set);

    ui().TimeEnabled->click();
    for (QWidget* w : timed)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(values(), set);
}

TEST_F(ConfigureTest, ADoubleClickOnABookSwapsItForTheOther) {
    start();
    ASSERT_FALSE(open());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    ASSERT_TRUE(ui().book1->isHidden());
    QTest::mouseDClick(ui().book2, Qt::LeftButton);
    EXPECT_FALSE(ui().book1->isHidden());
    EXPECT_TRUE(ui().book2->isHidden());
    QTest::mouseDClick(ui().book1, Qt::LeftButton);
    EXPECT_TRUE(ui().book1->isHidden());
    EXPECT_FALSE(ui().book2->isHidden());
    // Only one book is shown at a time, and here it is book2 again. The click goes to the visible
    // book, so nothing but the kind of click keeps book1 hidden.
    QTest::mouseClick(ui().book2, Qt::LeftButton);
    EXPECT_TRUE(ui().book1->isHidden()) << "a single click opens nothing";
}

TEST_F(ConfigureTest, TheWizardButtonOpensTheWizardAndMinimizesTheWindow) {
    start();
    ASSERT_FALSE(open());
    ui().SqTab->setCurrentIndex(3);
    ui().createbutt->click();
    Wizard* wizard = OpenWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(f().isMinimized());
    // Whatever raised the depth while the wizard opened must have lowered it again.
    EXPECT_EQ(p.busyDepth, 0);
    // The wizard is deleted here so that it does not stay open after the test.
    delete wizard;
}

TEST_F(ConfigureTest, TheWindowIsLoadedHiddenInTheMiddleOfTheScreen) {
    // The screen size must be set before the window is loaded, because the position is worked out
    // then; unloading first makes form3() load it anew. The odd sizes test the rounding: with a
    // window width of 600, 1023 / 2.0 - 300 is 211.5 and the cast cuts it to 211.
    p.screen = QSize(1023, 701);
    UnloadForm3();
    const Form3& window = form3();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(static_cast<int>(1023 / 2.0 - window.width() / 2.0),
                                   static_cast<int>(701 / 2.0 - window.height() / 2.0)));
    EXPECT_EQ(window.ui.TimeCombo->currentIndex(), 0);
    EXPECT_EQ(window.ui.TimeCombo->currentText(), "shutdown");
}

} // namespace
} // namespace sq
