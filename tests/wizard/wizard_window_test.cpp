// The wizard window: how it opens, "Always On Top", closing, and how each page looks.
#include "tests/support/artifacts.h"
#include "tests/wizard/wizardfixture.h"

#include "settings/saveflow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>

namespace sq {
namespace {

TEST_F(WizardTest, OpensOnPageOneOnTopAtTheCornerWithConfigureMinimized) {
    Wizard& w = open();
    EXPECT_EQ(w.windowTitle(), "Snapquit Shortcut Wizard");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.page, 1);
    EXPECT_EQ(w.ui.StepNum->text(), "1.");
    EXPECT_TRUE(w.ui.Check1->isChecked());
    EXPECT_FALSE(w.ui.Command1->isEnabled());
    EXPECT_TRUE(w.ui.Command2->isEnabled());
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 0));
    // One call in all during opening: the window is made topmost once, and with the same state as
    // the ticked box.
    ASSERT_EQ(p.named("setTopmost").size(), 1u);
    EXPECT_EQ(p.named("setTopmost")[0].args, QStringList{"1"});
    EXPECT_TRUE(form3().isMinimized());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The opening is one busy stretch, ended with the normal pointer.
    EXPECT_EQ(p.busyDepth, 0);
    EXPECT_EQ(p.named("setBusy").back().args, QStringList{"0"});
    // Opening the wizard must leave the stored settings alone.
    EXPECT_TRUE(p.named("saveSetting").empty());
}

TEST_F(WizardTest, AlwaysOnTopTogglesTheTopmostStateAndReturnsToTheCorner) {
    Wizard& w = open();
    const QSize size = w.size();
    // The box starts ticked, so the first click clears it, the second ticks it again and the third
    // clears it.
    for (bool ticked : {false, true, false}) {
        // Moved away first, or the later check for the corner would pass without anything having
        // happened.
        w.move(200, 150);
        p.calls.clear();
        click(w.ui.Check1);
        EXPECT_EQ(w.ui.Check1->isChecked(), ticked);
        ASSERT_EQ(p.named("setTopmost").size(), 1u);
        EXPECT_EQ(p.named("setTopmost")[0].args, QStringList{ticked ? "1" : "0"});
        // Both directions bring the window back to the corner, the clearing of the tick too.
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 0)) << ticked;
        // The layout's size stays: that is what 340 x 180 was around it at 96 dpi.
        EXPECT_EQ(w.size(), size);
        // The check before compares with the size at opening; this one pins that size itself, so a
        // change of the layout is noticed.
        EXPECT_EQ(w.size(), QSize(333, 157));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.page, 1); // the page stays as it was
    }
}

// The plain widget is not shown before the calls, so its being visible at 0,0 afterwards shows
// that SetTopmost also shows and moves the window it is given.
TEST_F(WizardTest, SetTopmostGoesThroughThePlatform) {
    QWidget other;
    other.move(50, 60);
    SetTopmost(other, true);
    SetTopmost(other, false);
    const auto calls = p.named("setTopmost");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, QStringList{"1"});
    EXPECT_EQ(calls[1].args, QStringList{"0"});
    EXPECT_EQ(other.pos(), QPoint(0, 0));
    EXPECT_TRUE(other.isVisible());
}

TEST_F(WizardTest, CloseEscAndTheCloseBoxLeaveTheConfigureWindowMinimized) {
    // 0 is the Close button, 1 the Esc key and 2 the close of the window itself. Each round opens
    // its own wizard and sees it deleted before the next.
    for (int way = 0; way < 3; ++way) {
        QPointer<Wizard> w = &open();
        click(w->ui.Command2);
        if (way == 0)
            click(w->ui.Command3);
        else if (way == 1)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        EXPECT_FALSE(w->isVisible()) << way;
        EXPECT_EQ(OpenWizard(), nullptr) << way;
        // Deferred deletions are not carried out by themselves while the test runs without an
        // event loop, so they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w) << way;
        EXPECT_TRUE(form3().isMinimized()) << way;
        EXPECT_TRUE(form3().isVisible()) << way;
    }
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

TEST_F(WizardTest, OpeningAgainStartsAFreshWizardOnPageOne) {
    QPointer<Wizard> first = &open();
    click(first->ui.Command2);
    click(first->ui.Check1);
    Wizard& second = open();
    // The first wizard is closed but not yet deleted at this point, so its address cannot have
    // been reused and the comparison is reliable.
    EXPECT_NE(&second, first.data());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(second.page, 1);
    EXPECT_TRUE(second.ui.Check1->isChecked());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    // Checked after the first one's deletion, which must not reset the pointer to the wizard now
    // open.
    EXPECT_EQ(OpenWizard(), &second);
}

// The next control that Tab reaches after from.
QWidget* NextTabStop(QWidget* from) {
    // The focus chain is a ring that also holds widgets Tab passes over. The walk skips those that
    // do not take Tab or are disabled and stops after one full turn, giving back the start when
    // nothing else qualifies.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
            return w;
    return from;
}

TEST_F(WizardTest, TabGoesBackNextCloseAlwaysOnTop) {
    Wizard& w = open();
    click(w.ui.Command2); // page 2, so Back can take the focus
    QWidget* const order[] = {w.ui.Command1, w.ui.Command2, w.ui.Command3, w.ui.Check1};
    // The remainder closes the ring: after the last entry, k = 3, comes entry 0, so "Always On
    // Top" leads to Back.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(NextTabStop(order[k]), order[(k + 1) % 4]) << k;
}

TEST_F(WizardTest, PagingThroughWithEnterEndsOnTheLastPageWithTheFocusOnBack) {
    Wizard& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.focusWidget(), w.ui.Command2);
    for (int page = 2; page <= 6; ++page) {
        // The focused control is asked for anew at each press, so the key goes where a user's
        // would.
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        // An assertion, so that the presses stop at the first page that is wrong.
        ASSERT_EQ(w.page, page);
    }
    // Next is disabled on page 6 and cannot keep the focus; it has to land on Back and not on
    // Close, where one more Enter would shut the wizard.
    EXPECT_EQ(w.focusWidget(), w.ui.Command1);
    // One Enter more goes back a page; the window stays.
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.page, 5);
    EXPECT_EQ(OpenWizard(), &w);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(WizardTest, EveryPageFitsItsLabelAndIsKeptAsAScreenshot) {
    Wizard& w = open();
    const QString folder = ArtifactsDir();
    QDir().mkpath(folder);
    // One measure serves all pages, as the label's font is taken to stay the same while its text
    // changes.
    const QFontMetrics fm(w.ui.StepInfo->font());
    for (int page = 1; page <= 6; ++page) {
        if (page > 1)
            click(w.ui.Command2);
        const QRect room = w.ui.StepInfo->contentsRect();
        // The text is laid out in the label's own room with word wrap, and the result may be
        // larger than that room; the two checks after it catch exactly this.
        const QRect needed = fm.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                             w.ui.StepInfo->text());
        EXPECT_LE(needed.height(), room.height()) << page;
        EXPECT_LE(needed.width(), room.width()) << page;
        EXPECT_LE(w.ui.StepNum->sizeHint().width(), w.ui.StepNum->width()) << page;
        EXPECT_LE(w.ui.StepNum->sizeHint().height(), w.ui.StepNum->height()) << page;
        EXPECT_TRUE(w.grab().save(folder + QString("/wizard-page%1.png").arg(page))) << page;
    }
}

} // namespace
} // namespace sq

namespace sq {
namespace {

// How the user left the Configure window after the wizard, and how it is asked for again.
enum class Left { StillMinimized, ClosedMinimized, RestoredAndClosed, Restored };
enum class Again { MenuConfigure, SaveWarningAnsweredNo };

// The name serves twice, as the last part of the test's name and as the text of a failed check.
struct Reopening {
    const char* name;
    Left left;
    Again again;
};

class ConfigureAfterTheWizard : public WizardTest,
                                public ::testing::WithParamInterface<Reopening> {};

TEST_P(ConfigureAfterTheWizard, ComesBackNormalRaisedAndWithTheFocus) {
    const Reopening& c = GetParam();
    Form3& configure = form3();
    Wizard& w = open();
    QTest::keyClick(&w, Qt::Key_Escape);
    // The wizard is fully gone before the Configure window is touched, so its deletion cannot
    // interfere with the focus later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(OpenWizard(), nullptr);
    ASSERT_TRUE(configure.isMinimized());
    // The window manager's restore reaches the window as a state change.
    if (c.left == Left::RestoredAndClosed || c.left == Left::Restored)
        configure.setWindowState(Qt::WindowNoState);
    // Applied after the restore above, so RestoredAndClosed does both in that order, while
    // StillMinimized does neither.
    if (c.left == Left::ClosedMinimized || c.left == Left::RestoredAndClosed)
        configure.close();
    // Confirms the starting state before the reopening. A minimized window still counts as visible
    // in Qt, so StillMinimized belongs to the visible ones.
    ASSERT_EQ(configure.isVisible(), c.left == Left::StillMinimized || c.left == Left::Restored);

    // The count of boxes below must hold just the warning from Save.
    p.calls.clear();
    if (c.again == Again::MenuConfigure) {
        OpenConfigure();
    } else {
        // No gesture opens the menu: Save warns, and No brings the window back.
        for (QComboBox* list : {configure.ui.l1combo, configure.ui.l2combo, configure.ui.r1combo,
                                configure.ui.r2combo})
            list->setCurrentIndex(0);
        configure.savebutt_Click();
        ASSERT_EQ(p.boxTexts().size(), 1);
    }
    EXPECT_TRUE(configure.isVisible()) << c.name;
    // Being visible is not enough, since a minimized window is visible too; the window must also
    // have left that state.
    EXPECT_FALSE(configure.isMinimized()) << c.name;
    EXPECT_FALSE(configure.windowState() & Qt::WindowMinimized) << c.name;
    // The window system activates a window some time after it is asked to, so the test waits for
    // it before looking at the active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&configure)) << c.name;
    EXPECT_EQ(QApplication::activeWindow(), &configure) << c.name;
    EXPECT_EQ(p.busyDepth, 0);
}

// The save warning comes from a button in the Configure window itself, so it is paired with the
// case where that window has been restored and is open.
INSTANTIATE_TEST_SUITE_P(
    Ways, ConfigureAfterTheWizard,
    ::testing::Values(
        Reopening{"MenuWhileStillMinimized", Left::StillMinimized, Again::MenuConfigure},
        Reopening{"MenuAfterClosingItMinimized", Left::ClosedMinimized, Again::MenuConfigure},
        Reopening{"MenuAfterRestoringAndClosing", Left::RestoredAndClosed, Again::MenuConfigure},
        Reopening{"SaveWarningAnsweredNo", Left::Restored, Again::SaveWarningAnsweredNo}),
    [](const ::testing::TestParamInfo<Reopening>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sq
