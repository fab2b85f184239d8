// The About window: its texts and place, "Legal Info", "OK" in both modes, and the two double
// clicks that open the picture window.
#include "tests/about/aboutfixture.h"

#include "app/program.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

namespace sq {
namespace {

class Form1Test : public AboutFixture {
protected:
    // Returns the window that ShowAbout() leaves open. A second call without closing it gives the
    // same window, so tests that need a new one close or delete the old one first.
    Form1& open() {
        ShowAbout();
        Form1* about = OpenForm1();
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that has a result.
        EXPECT_NE(about, nullptr);
        return *about;
    }
};

TEST_F(Form1Test, ShowsTheProgramsTexts) {
    Form1& about = open();
    EXPECT_EQ(about.windowTitle(), "Snapquit");
    EXPECT_EQ(about.ui.Label3->text(), "version 5.10s for Windows 95");
    // The blanks are compared too, so a caption with one more or one fewer fails.
    EXPECT_EQ(about.ui.Label4->text(), "Programmed by:" + QString(82, ' '));
    EXPECT_EQ(about.ui.Label5->text(), "Last update on:" + QString(89, ' '));
    EXPECT_EQ(about.ui.Label9->text(), "For more information, contact:" + QString(82, ' '));
    EXPECT_EQ(about.ui.Label12->text(), "For information about updates, visit:" + QString(76, ' '));
    EXPECT_EQ(about.ui.Label10->text(), SupportAddress());
    EXPECT_EQ(about.ui.Command1->text(), "OK");
    EXPECT_EQ(about.ui.Command2->text(), "Legal Info");
    EXPECT_TRUE(about.ui.Command1->isDefault());
    // The value Labelqrv starts with; a double click on Image3 changes it to "2".
    EXPECT_EQ(about.Labelqrv, "Label13");
}

TEST_F(Form1Test, LastUpdateIsTheBuildDate) {
    const QString date = open().ui.Label7->text();
    // Rules out a fixed date that would otherwise pass the pattern below.
    EXPECT_NE(date, "April 12, 1997");
    const QRegularExpression form(
        "^(January|February|March|April|May|June|July|August|September|October|November|December)"
        " [1-9][0-9]?, [0-9]{4}$");
    EXPECT_TRUE(form.match(date).hasMatch()) << date.toStdString();
    // The C locale reads English month names whatever language the system uses. The pattern alone
    // would accept "February 31, 2024"; the conversion does not.
    const QDate built = QLocale::c().toDate(date, "MMMM d, yyyy");
    ASSERT_TRUE(built.isValid());
    // One day of slack covers a build made in a time zone ahead of the one the test runs in.
    EXPECT_LE(built, QDate::currentDate().addDays(1));
}

struct DateCase {
    const char* compiler;
    const char* shown;
};

TEST(BuildDateText, WritesTheCompilersDateOut) {
    // The compiler pads a one-digit day with a blank, as in "Jan  5 2024", and the shown text
    // drops it. The question marks are what a compiler writes when it cannot tell the date; they
    // pass through unchanged.
    const DateCase cases[] = {{"Apr 12 1997", "April 12, 1997"},
                              {"Jan  5 2024", "January 5, 2024"},
                              {"Dec 31 1999", "December 31, 1999"},
                              {"Sep  9 2025", "September 9, 2025"},
                              {"??? ?? ????", "??? ?? ????"}};
    for (const DateCase& c : cases)
        EXPECT_EQ(BuildDateText(c.compiler), c.shown) << c.compiler;
}

TEST_F(Form1Test, ShowsTheLogoOfTheMainWindow) {
    // A logo unlike the layout's own picture, to see that the window takes the main window's.
    QPixmap mark(314, 105);
    mark.fill(Qt::magenta);
    // Set before the window opens, so that the picture is there when the window takes it.
    tbm->SQpic = mark;
    Form1& about = open();
    const QPixmap logo = about.ui.Image3->pixmap();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.toImage(), mark.toImage());
    // The label is 318 by 109 and the picture 314 by 105, so the picture is stretched to fill it.
    EXPECT_TRUE(about.ui.Image3->hasScaledContents());
    EXPECT_EQ(about.ui.Image3->size(), QSize(318, 109));
}

TEST_F(Form1Test, IsAFixedModelessWindowWithoutMinimizeOrMaximize) {
    Form1& about = open();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(about.size(), QSize(334, 325));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(about.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(about.windowIcon().isNull());
}

TEST_F(Form1Test, NoCaptionIsClipped) {
    Form1& about = open();
    for (QLabel* label : about.findChildren<QLabel*>()) {
        // The underlined captions run on in blanks to draw a rule: only their words must fit.
        const QString words = label->text().trimmed();
        // Measured with each label's own font, since captions may differ in size or weight.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(words), label->width())
            << label->objectName().toStdString() << ": " << words.toStdString();
    }
}

struct ScreenCase {
    int width, height;
    int left, top;
};

TEST_F(Form1Test, IsCentredOnTheScreen) {
    // left = screen width / 2 - 334 / 2, top = screen height / 2 - 325 / 2
    const ScreenCase cases[] = {
        {1280, 800, 473, 237}, {1024, 768, 345, 221}, {800, 600, 233, 137}, {1920, 1080, 793, 377}};
    for (const ScreenCase& c : cases) {
        p.screen = QSize(c.width, c.height);
        Form1& about = open();
        EXPECT_EQ(about.pos(), QPoint(c.left, c.top)) << c.width << "x" << c.height;
        // Each screen size gets a newly built window, not the previous one moved.
        delete &about;
    }
}

TEST_F(Form1Test, OpeningShowsTheHourglassAndEndsWithTheArrow) {
    open();
    const int busy = p.indexOf("setBusy");
    // Stops the test here if no call was recorded, because the result is used as an index next.
    ASSERT_GE(busy, 0);
    EXPECT_EQ(p.calls[busy].args, QStringList{"1"});
    EXPECT_EQ(p.calls.back().name, "setBusy");
    EXPECT_EQ(p.calls.back().args, QStringList{"0"});
    // A depth of 0 shows that every hourglass was taken back, which the last call alone would not
    // prove.
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(Form1Test, ShowingItAgainKeepsTheOneWindowAndCentresIt) {
    Form1& about = open();
    // Moved away first, so that the position checked below can only come from the second
    // ShowAbout().
    about.move(5, 5);
    ShowAbout();
    EXPECT_EQ(OpenForm1(), &about);
    EXPECT_EQ(about.pos(), QPoint(473, 237));
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts visible windows only: a hidden one still waiting for its deletion would not be a
    // second About window.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return qobject_cast<Form1*>(w) && w->isVisible(); }),
              1);
}

// Runs once with a viewer that starts and once with one that fails; the failure must bring up no
// message box. The window stays open between the passes, so the second one uses it again.
TEST_F(Form1Test, LegalInfoOpensHelpTopic16AndTheWindowStays) {
    for (bool viewerStarts : {true, false}) {
        p.calls.clear();
        p.helpAnswer = viewerStarts;
        Form1& about = open();
        QTest::mouseClick(about.ui.Command2, Qt::LeftButton);
        const auto help = p.named("showHelp");
        ASSERT_EQ(help.size(), 1u) << viewerStarts;
        EXPECT_EQ(help[0].args, (QStringList{p.programFolder() + "/sqhd.hlp", "16"}));
        EXPECT_TRUE(p.named("messageBox").empty()) << viewerStarts;
        flush();
        EXPECT_EQ(OpenForm1(), &about);
        EXPECT_TRUE(about.isVisible());
    }
}

TEST_F(Form1Test, OkFromTheMenuClosesTheWindowAndTheProgramGoesOn) {
    ASSERT_FALSE(startUp());
    // Only calls recorded after this point are searched for tray changes, so those of the start-up
    // do not count.
    const size_t before = p.calls.size();
    // A QPointer turns null when its window is destroyed, which a plain pointer could not show.
    QPointer<Form1> about = &open();
    EXPECT_FALSE(ends([&] { QTest::mouseClick(about->ui.Command1, Qt::LeftButton); }));
    // The window stops being the open one at once, while its destruction waits for the event loop
    // that eventually() drives.
    EXPECT_EQ(OpenForm1(), nullptr);
    EXPECT_TRUE(eventually([&] { return about.isNull(); })) << "destroyed when closed";
    EXPECT_TRUE(p.iconShown);
    for (size_t i = before; i < p.calls.size(); ++i)
        EXPECT_NE(p.calls[i].name, "notifyIcon");
}

TEST_F(Form1Test, EnterIsOk) {
    QPointer<Form1> about = &open();
    // The key goes to the window and not to a button, so it is the default button, Command1, that
    // answers.
    QTest::keyClick(about.data(), Qt::Key_Return);
    EXPECT_EQ(OpenForm1(), nullptr);
    EXPECT_TRUE(eventually([&] { return about.isNull(); }));
}

// Esc as on any dialog, pressed where the focus is: on a button, which leaves it to the window.
TEST_F(Form1Test, EscClosesTheWindowAndTheProgramGoesOn) {
    ASSERT_FALSE(startUp());
    // Each pass closes its window, so the next one starts with a new window and the focus on the
    // other button.
    for (int button = 0; button < 2; ++button) {
        QPointer<Form1> about = &open();
        QWidget* focus = button == 0 ? about->ui.Command1 : about->ui.Command2;
        EXPECT_FALSE(ends([&] { QTest::keyClick(focus, Qt::Key_Escape); })) << button;
        EXPECT_EQ(OpenForm1(), nullptr) << button;
        EXPECT_TRUE(eventually([&] { return about.isNull(); })) << button;
        EXPECT_TRUE(p.iconShown);
        EXPECT_TRUE(p.named("showHelp").empty());
    }
}

TEST_F(Form1Test, EveryOpeningIsANewWindowWithTheFlagCleared) {
    QPointer<Form1> first = &open();
    first->Image3_DblClick();
    ASSERT_EQ(first->Labelqrv, "2");
    first->close();
    Form1& second = open();
    // Holds whether the closed window still awaits its deletion or is already gone and the pointer
    // null.
    EXPECT_NE(&second, first.data());
    EXPECT_EQ(second.Labelqrv, "Label13");
    // Without a double click on the logo in this window the area does nothing; the "2" set in the
    // first window must not carry over.
    second.Image1_DblClick();
    EXPECT_EQ(OpenForm2(), nullptr);
}

// Tests of the stand-alone mode, in which ShowAboutOnly() opens the window and closing it ends the
// program.
class AboutOnlyTest : public AboutFixture {};

TEST_F(AboutOnlyTest, OkEndsTheProgramAndRemovesNothingThatWasNotThere) {
    ShowAboutOnly();
    Form1* about = OpenForm1();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), QPoint(473, 237));
    EXPECT_TRUE(ends([&] { about->Command1_Click(); }));
    // The one removal passes the zero-filled record: no icon was ever added.
    const auto tray = p.named("notifyIcon");
    ASSERT_EQ(tray.size(), 1u);
    EXPECT_EQ(tray[0].args, (QStringList{QString::number(NIM::Delete), "0", ""}));
    EXPECT_FALSE(p.iconShown);
    // Looking at the About window alone must leave the store as it was, here empty.
    EXPECT_TRUE(p.named("saveSetting").empty());
    EXPECT_TRUE(storedAll().empty());
}

TEST_F(AboutOnlyTest, ClosingTheWindowEndsTheProgramToo) {
    ShowAboutOnly();
    // Calls the close handler directly, without the button, to show that the ending does not
    // depend on OK.
    EXPECT_TRUE(ends([&] { OpenForm1()->Form_Unload(); }));
    EXPECT_FALSE(p.iconShown);
}

TEST_F(AboutOnlyTest, LegalInfoDoesNotEndTheProgram) {
    ShowAboutOnly();
    EXPECT_FALSE(ends([&] { QTest::mouseClick(OpenForm1()->ui.Command2, Qt::LeftButton); }));
    EXPECT_EQ(p.named("showHelp").size(), 1u);
    EXPECT_NE(OpenForm1(), nullptr);
}

// The double clicks, as a user makes them: on whatever widget is under the pointer.
enum class Spot { Logo, Area };

// A sequence of double clicks on one window, and whether the picture window is open after the
// last.
struct ClickCase {
    const char* name;
    std::vector<Spot> clicks;
    bool opens;
};

TEST_F(Form1Test, PictureWindowOpensOnlyAfterTheLogosDoubleClick) {
    // An area click opens the picture window only if a logo click came before it. An earlier area
    // click does no harm, as in "area, logo, area", and a second logo click does not switch the
    // effect off again.
    const ClickCase cases[] = {
        {"logo, area", {Spot::Logo, Spot::Area}, true},
        {"area", {Spot::Area}, false},
        {"area, logo, area", {Spot::Area, Spot::Logo, Spot::Area}, true},
        {"logo", {Spot::Logo}, false},
        {"logo, logo, area", {Spot::Logo, Spot::Logo, Spot::Area}, true},
        {"area, area", {Spot::Area, Spot::Area}, false},
    };
    for (const ClickCase& c : cases) {
        Form1& about = open();
        for (Spot spot : c.clicks) {
            QWidget* target = spot == Spot::Logo ? about.ui.Image3 : about.ui.Image1;
            // Asks the window which widget lies at that point, so a label covering the picture
            // would fail the test instead of being bypassed.
            QWidget* under = about.childAt(target->geometry().center());
            ASSERT_EQ(under, target) << c.name << ": not the topmost at its place";
            QTest::mouseDClick(under, Qt::LeftButton);
        }
        EXPECT_EQ(OpenForm2() != nullptr, c.opens) << c.name;
        // One logo click anywhere in the sequence is enough, and opening the picture window does
        // not reset the mark: "logo, area" still ends with "2".
        const bool armed =
            std::find(c.clicks.begin(), c.clicks.end(), Spot::Logo) != c.clicks.end();
        EXPECT_EQ(about.Labelqrv, armed ? "2" : "Label13") << c.name;
        // Both windows go, so the next case starts unmarked; deleting null does nothing where no
        // picture window opened.
        delete OpenForm2();
        delete &about;
    }
}

TEST_F(Form1Test, OpeningThePictureWindowShowsTheHourglass) {
    Form1& about = open();
    about.Image3_DblClick();
    // Drops the calls made by opening the About window, so that the first setBusy found belongs to
    // the picture window.
    p.calls.clear();
    about.Image1_DblClick();
    ASSERT_NE(OpenForm2(), nullptr);
    ASSERT_FALSE(p.named("setBusy").empty());
    EXPECT_EQ(p.named("setBusy").front().args, QStringList{"1"});
    EXPECT_EQ(p.calls.back().args, QStringList{"0"});
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(Form1Test, Screenshot) {
    Form1& about = open();
    const QImage shot = about.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The picture is only stored for viewing and compared with nothing; the test fails only if it
    // is empty or cannot be written.
    EXPECT_TRUE(shot.save(artifact("about-form1.png")));
}

} // namespace
} // namespace sq
