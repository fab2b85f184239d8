// Context help on the Configure window: Shift+F1 or the title bar's "?" enters what's-this mode,
// and a click on a control opens the help file at its topic.
#include "tests/config/configurefixture.h"

#include "app/program.h"
#include "config/contexthelp.h"
#include "tests/support/artifacts.h"

#include <QTest>
#include <QWhatsThis>

namespace sq {
namespace {

class ContextHelpTest : public ConfigureTest {
protected:
    // titleBarHelp: the window manager draws the title bar's "?".
    explicit ContextHelpTest(bool titleBarHelp = true) {
        p.helpInTitleBar = titleBarHelp;
        start();
        EXPECT_FALSE(open());
        QApplication::setActiveWindow(&f());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f()));
        p.calls.clear();
    }
    ~ContextHelpTest() override {
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
    }
    QStringList topicsShown() const {
        QStringList out;
        for (const auto& c : p.named("showHelp")) {
            EXPECT_EQ(c.args.value(0), HelpFilePath());
            out << c.args.value(1);
        }
        return out;
    }
};

struct Click {
    const char* control;
    int tab;
    const char* topic; // nullptr: nothing is opened
};

class ClickInHelpMode : public ContextHelpTest, public ::testing::WithParamInterface<Click> {};

TEST_P(ClickInHelpMode, OpensTheControlsTopic) {
    const Click& c = GetParam();
    ui().SqTab->setCurrentIndex(c.tab);
    auto* w = f().findChild<QWidget*>(c.control);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    QWhatsThis::enterWhatsThisMode();
    QTest::mouseClick(w, Qt::LeftButton);
    EXPECT_EQ(topicsShown(), c.topic ? QStringList{c.topic} : QStringList{});
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode()) << "one click, one topic";
}

// A control without a topic of its own takes its frame's; one with none around it has none.
INSTANTIATE_TEST_SUITE_P(Controls, ClickInHelpMode,
                         ::testing::Values(Click{"l1combo", 1, "910"}, Click{"r2combo", 1, "910"},
                                           Click{"savebutt", 0, "905"}, Click{"book2", 0, "909"},
                                           Click{"TimeCombo", 4, "962"}, // disabled
                                           Click{"gray", 1, "901"}, Click{"sqwin", 0, "902"},
                                           Click{"ifdausr", 1, nullptr},
                                           Click{"info1", 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(ContextHelpTest, OutsideHelpModeAClickOpensNoHelp) {
    ui().SqTab->setCurrentIndex(1);
    QTest::mouseClick(ui().l1combo, Qt::LeftButton);
    QTest::keyClick(ui().l1combo, Qt::Key_Escape); // the list's popup
    EXPECT_TRUE(topicsShown().isEmpty());
}

TEST_F(ContextHelpTest, ShiftF1AnywhereInTheWindowEntersHelpMode) {
    ui().SqTab->setCurrentIndex(5);
    ui().SSfile->setFocus();
    QTest::keyClick(ui().SSfile, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(ui().SSbrowse, Qt::LeftButton);
    EXPECT_EQ(topicsShown(), QStringList{"925"});
    EXPECT_TRUE(p.named("openFile").empty()) << "the click only asked for help";
}

// What the window manager's "?" button sends.
TEST_F(ContextHelpTest, TheTitleBarsQuestionMarkEntersHelpMode) {
    QEvent enter(QEvent::EnterWhatsThisMode);
    QCoreApplication::sendEvent(qApp, &enter);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::mouseClick(ui().helpbutt, Qt::LeftButton);
    EXPECT_EQ(topicsShown(), QStringList{"908"});
    EXPECT_TRUE(p.named("messageBox").empty()) << "the Help button itself did not run";
}

// Where the window manager draws the title bar's "?", the window adds none of its own.
TEST_F(ContextHelpTest, WithTheTitleBarsButtonThePagesAddNone) {
    EXPECT_EQ(f().findChild<QAbstractButton*>("whatsbutt"), nullptr);
}

// Where it draws none, the pages whose texts point at "the question mark button at the top,
// right" carry one there.
class InWindowHelpButton : public ContextHelpTest {
protected:
    InWindowHelpButton() : ContextHelpTest(false) {}
};

TEST_F(InWindowHelpButton, EveryPageCarriesOneAtItsTopRight) {
    struct Page {
        int tab;
        QWidget* control; // clicked in help mode
        const char* topic;
        const char* name; // of the picture kept
    };
    const Page pages[] = {
        {0, ui().book2, "909", "howto"},     {1, ui().gray, "901", "taskbar"},
        {2, ui().PopupL, "912", "popup"},    {3, ui().createbutt, "918", "desktop"},
        {4, ui().TimeCombo, "962", "timed"}, {5, ui().sqwin, "902", "advanced"},
    };
    for (const Page& page : pages) {
        ui().SqTab->setCurrentIndex(page.tab);
        QWidget* tab = ui().SqTab->widget(page.tab);
        auto* b = tab->findChild<QAbstractButton*>("whatsbutt");
        ASSERT_NE(b, nullptr) << page.tab;
        ASSERT_TRUE(b->isVisible()) << page.tab;
        EXPECT_EQ(b->text(), "?");
        const QRect r = b->geometry();
        EXPECT_LE(tab->width() - 1 - r.right(), 4) << page.tab;
        EXPECT_LE(r.top(), 4) << page.tab;
        for (QWidget* w : tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w != b && !w->isHidden()) {
                EXPECT_FALSE(w->geometry().intersects(r))
                    << w->objectName().toStdString() << " under the button";
            }
        }

        const QString shot =
            ArtifactsDir() + QStringLiteral("/configure-%1-help-button.png").arg(page.name);
        EXPECT_TRUE(f().grab().save(shot));

        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(QWhatsThis::inWhatsThisMode()) << page.tab;
        QTest::mouseClick(page.control, Qt::LeftButton);
        EXPECT_EQ(topicsShown(), QStringList{page.topic});
        EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
        p.calls.clear();
    }
}

TEST(ContextHelpTopic, IsTheControlsOwnElseTheNearestContainersWithinItsWindow) {
    QWidget window;
    window.setProperty("helpContext", 500);
    QWidget frame(&window);
    QWidget inFrame(&frame);
    QWidget own(&frame);
    own.setProperty("helpContext", 950);
    QWidget other;
    QWidget inOther(&other);
    EXPECT_EQ(ContextHelpTopic(&own), 950);
    EXPECT_EQ(ContextHelpTopic(&inFrame), 500);
    EXPECT_EQ(ContextHelpTopic(&inOther), 0);
    EXPECT_EQ(ContextHelpTopic(nullptr), 0);
}

} // namespace
} // namespace sq
