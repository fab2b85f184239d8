// The help viewer under whatever style, dpi and font size the run is given (tests/help/
// CMakeLists.txt runs it under several): a real topic, the tool bar's buttons, the find bar and
// the status line whole, the title with room in its bar, the window on the screen, a picture.
#include "help/findbar.h"
#include "help/helpfile.h"
#include "help/helpstart.h"
#include "help/helpwindow.h"
#include "tests/support/fitcheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace sq {
namespace {

const QString kFile = QStringLiteral(SQ_HELP_FILE);

class HelpWindowFit : public ::testing::Test {
protected:
    void SetUp() override {
        window_.open(kFile, 18);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    // Every caption of the window whole and inside the window; its picture as name.
    void check(const QString& name) {
        SCOPED_TRACE(name.toStdString());
        // A new text lays its bar out again on the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ExpectControlsFit(&window_);
        // A tool bar too narrow for its buttons hides the last ones behind an arrow.
        for (const QToolBar* bar : window_.findChildren<QToolBar*>())
            for (const QWidget* more : bar->findChildren<QWidget*>("qt_toolbar_ext_button"))
                EXPECT_FALSE(more->isVisible()) << "buttons hidden behind the tool bar's arrow";
        const QString message = window_.statusBar()->currentMessage();
        EXPECT_LE(QFontMetrics(window_.statusBar()->font()).horizontalAdvance(message),
                  window_.statusBar()->contentsRect().width())
            << "status line cut: " << message.toStdString();
        EXPECT_TRUE(window_.grab().save(FitPicture(QStringLiteral("help-") + name)));
    }

    TestPointsFont font_;
    help::HelpWindow window_;
};

TEST_F(HelpWindowFit, TopicFindBarAndStatusShowWhole) {
    check(QStringLiteral("topic"));

    // The find bar open, with its message for a phrase that is nowhere.
    window_.findBar()->open();
    QTest::keyClicks(window_.findBar()->edit(), QStringLiteral("zqxj"));
    ASSERT_TRUE(window_.findBar()->notFound());
    check(QStringLiteral("find"));

    // A topic the file does not have: the whole file, and the status line says so.
    window_.open(kFile, 99999);
    ASSERT_FALSE(window_.statusText().isEmpty());
    check(QStringLiteral("notopic"));

    // A later request for a file that is gone, from a deep folder: the status line says which.
    window_.showRequest(QStringLiteral("/home/marguerite/Documents/Family photographs 2019-2026/"
                                       "backups-of-the-whole-photo-library/Snapquit/sqhd.hlp"),
                        18);
    ASSERT_FALSE(window_.statusText().isEmpty());
    check(QStringLiteral("nofile"));
}

TEST_F(HelpWindowFit, WindowAndItsTitleFitTheScreen) {
    const QRect screen = window_.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window_.frameGeometry()))
        << "window " << window_.frameGeometry().width() << "x" << window_.frameGeometry().height()
        << " on a screen of " << screen.width() << "x" << screen.height();
    // Title bars draw the title in a bold font beside a few buttons about two lines high.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int buttons = 3 * 2 * fm.height();
    EXPECT_LE(fm.horizontalAdvance(window_.windowTitle()) + buttons, window_.width())
        << window_.windowTitle().toStdString();
}

// The viewer's own box, for a help file it cannot show, named by a long path.
TEST(HelpStartProblemFit, BoxShowsWhole) {
    const TestPointsFont font;
    const auto problem = [] {
        help::ShowStartProblem(help::HelpFileProblem(
            QStringLiteral("/opt/snapquit/3f9a1c0e5b7d2f4a6c8e0b1d3f5a7c9e1b3d5f7a9c0e2b4d6f8a1c3e5"
                           "b7d9f0a2c4/share/help/sqhd.hlp")));
    };
    EXPECT_EQ(CheckBoxesShown(QStringLiteral("helpfile"), problem), 1);
}

} // namespace
} // namespace sq
