/*
 * Opens the welcome window by kind with showSQwindow, fetches it with OpenSQwindow and checks its
 * layout, blinking mark, context help and ways of closing. Clicks and keys go through QTest to the
 * real widgets, while help requests, message boxes and the screen come from the fixture's p. A
 * window that is closed is deleted later through the event queue, so tests that watch its lifetime
 * hold it in a QPointer.
 */
#include "app/sqwindow.h"
#include "tests/support/appfixture.h"
#include "tests/support/artifacts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWhatsThis>

namespace sq {
namespace {

class WelcomeTest : public AppFixture {};

// The timer's handler is called directly, so the test need not wait a second for each tick. Two
// ticks bring the mark back to where it began, whichever state that was.
TEST_F(WelcomeTest, TheMarkBlinksOnEachTick) {
    showSQwindow("wel");
    SQwindow* w = OpenSQwindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_EQ(w->Timer1.interval(), 1000);
    const bool first = w->ui.Label1->isVisible();
    w->Timer1_Timer();
    EXPECT_NE(w->ui.Label1->isVisible(), first);
    w->Timer1_Timer();
    EXPECT_EQ(w->ui.Label1->isVisible(), first);
}

// Where the window manager draws no "?", the window carries its own at its top right, and the
// red mark points up at it; the button enters help mode as the title bar's would.
TEST_F(WelcomeTest, WithoutTheTitleBarsButtonTheMarkPointsAtTheWindowsOwn) {
    for (bool titleBar : {true, false}) {
        // Set before the window is made, since the button and the taller layout depend on it.
        p.helpInTitleBar = titleBar;
        showSQwindow("wel");
        QPointer<SQwindow> w = OpenSQwindow();
        ASSERT_TRUE(w);
        auto* b = w->findChild<QAbstractButton*>("whatsbutt");
        if (titleBar) {
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(w->size(), QSize(335, 362)) << "the design";
        } else {
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(b->isVisible());
            // QRect's right() and bottom() are the last pixel inside, not one past it. In a window
            // 335 wide the last column is 334, so a right edge at 310 leaves 334 - 310 = 24, the
            // widest gap allowed.
            const QRect r = b->geometry();
            EXPECT_GE(r.left(), w->width() / 2) << "at the right";
            EXPECT_LE(w->width() - 1 - r.right(), 24);
            EXPECT_LE(r.top(), 4) << "at the top";
            // The mark's glyph sits right under the button, centred on it, inside the window.
            const QLabel* mark = w->ui.Label1;
            EXPECT_NEAR(mark->geometry().center().x(), r.center().x(), 2);
            EXPECT_GE(mark->y(), r.bottom() - 3) << "under the button";
            EXPECT_LE(mark->geometry().bottom(), w->ui.Image1->y()) << "clear of the logo";
            EXPECT_GE(w->ui.Image1->y(), r.bottom()) << "the logo below it";
            // The window grows by as much as the logo moved down from y 8, so nothing below it is
            // squeezed: a logo at y 40 gives a height of 362 + 32 = 394.
            EXPECT_EQ(w->size(), QSize(335, 362 + w->ui.Image1->y() - 8));
            EXPECT_GE(w->ui.Command1->geometry().bottom(), w->height() - 12);

            QApplication::setActiveWindow(w);
            // The button switches help mode on, and the next click, on the message, is answered
            // with topic 500 and switches it off again.
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
            QTest::mouseClick(w->ui.message, Qt::LeftButton);
            EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
            ASSERT_EQ(p.named("showHelp").size(), 1u);
            EXPECT_EQ(p.named("showHelp")[0].args.value(1), "500");
            w->grab().toImage().save(ArtifactsDir() + "/welcome-help-button.png");
        }
        // Deleted here so that the second pass has to build a new window under the other setting.
        delete w;
    }
}

TEST_F(WelcomeTest, ShowsTheLogoCentredOnTheScreen) {
    showSQwindow("4");
    SQwindow* w = OpenSQwindow();
    ASSERT_NE(w, nullptr);
    // Equal cache keys mean the label shows the very pixmap tbm holds, not a lookalike.
    EXPECT_EQ(w->ui.Image1->pixmap().cacheKey(), tbm->SQpic.cacheKey());
    // The simulated screen is 1280 by 800. The halves are taken as fractions and the result is cut
    // to a whole number: a width of 335 gives 640 - 167.5 = 472.5, so x is 472.
    EXPECT_EQ(w->x(), static_cast<int>(1280 / 2.0 - w->width() / 2.0));
    EXPECT_EQ(w->y(), static_cast<int>(800 / 2.0 - w->height() / 2.0));
    QImage shot = w->grab().toImage();
    shot.save(ArtifactsDir() + "/welcome-upgraded.png");
}

// Way 0 clicks the button, way 1 presses Return in the window and way 2 presses Esc on the button.
// Each must hide the window at once and delete it afterwards, and none may write a setting.
TEST_F(WelcomeTest, ThanksEnterAndEscCloseTheWindow) {
    for (int way = 0; way < 3; ++way) {
        showSQwindow("5b");
        QPointer<SQwindow> w = OpenSQwindow();
        ASSERT_TRUE(w);
        if (way == 0)
            QTest::mouseClick(w->ui.Command1, Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(w, Qt::Key_Return);
        else // where the focus is: on the button, which leaves Esc to the window
            QTest::keyClick(w->ui.Command1, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible()) << way;
        EXPECT_EQ(OpenSQwindow() == nullptr || !OpenSQwindow()->isVisible(), true);
        // No event loop runs here to carry out a deferred delete, so it is delivered by hand; the
        // QPointer then turns null if the window was really deleted and not just hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w) << way;
    }
    EXPECT_TRUE(p.named("saveSetting").empty());
}

TEST_F(WelcomeTest, ContextHelpOpensTopic500) {
    showSQwindow("wel");
    SQwindow* w = OpenSQwindow();
    ASSERT_NE(w, nullptr);
    QWhatsThis::enterWhatsThisMode();
    QTest::mouseClick(w->ui.message, Qt::LeftButton);
    // Leaves help mode even if the click did not, so that it cannot spill over into a later test.
    QWhatsThis::leaveWhatsThisMode();
    const auto help = p.named("showHelp");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].args, (QStringList{p.programFolder() + "/sqhd.hlp", "500"}));
}

// "upg4" is a marker the settings code produces, not a kind this function takes; the window for
// that upgrade is asked for as "4". The second box names the function and the rejected kind.
TEST_F(WelcomeTest, UnknownKindIsFatalError405) {
    TrayRecord().cbSize = 88;
    AddIcon();
    EXPECT_TRUE(ends([] { showSQwindow("upg4"); }));
    EXPECT_EQ(p.boxTexts().value(1), "Error 405 occurred in module Snapquit:showSQwindow[upg4].  "
                                     "Snapquit has closed unexpectedly.");
    EXPECT_EQ(OpenSQwindow(), nullptr);
}

} // namespace
} // namespace sq
