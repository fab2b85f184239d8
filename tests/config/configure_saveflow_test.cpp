// Save, Cancel and every way of closing the Configure window, in normal and stand-alone mode,
// and the Timed tab's snapshot that Cancel puts back.
#include "tests/config/configurefixture.h"

#include "app/pictures.h"
#include "platform/handles.h"

#include <QTest>

namespace sq {
namespace {

const QString kChangedMessage = QStringLiteral(
    "Your settings have been changed.  The settings will take effect next time Snapquit loads.");

QImage Drawn(const QIcon& icon) {
    return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// What a user changes before saving: the icon colour, the Help entry, an entry's name (as the
// entry editor leaves it), a gesture and the confirmation.
void ChangeSomeSettings(Ui::Form3& ui) {
    ui.gray->click();
    ui.HelpChk->setChecked(false);
    ui.PopupL->item(0)->setText("Log out");
    ui.l1combo->setCurrentIndex(1);
    ui.PromptOnSD->setChecked(true);
}

TEST_F(ConfigureTest, SaveInNormalModeStoresAppliesAndSurvivesARestart) {
    start();
    ASSERT_FALSE(open());
    ui().SqTab->setCurrentIndex(2);
    ChangeSomeSettings(ui());
    ASSERT_FALSE(save());

    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(ui().SqTab->currentIndex(), 0);
    EXPECT_TRUE(p.boxTexts().isEmpty());
    EXPECT_EQ(stored("sqiconstr"), "gray");
    EXPECT_EQ(stored("sqhelpmnustr"), "0");
    EXPECT_EQ(stored("sqpop0"), "Log out");
    EXPECT_EQ(stored("sqcom0"), "3");
    EXPECT_EQ(stored("sql1str"), "1");
    EXPECT_EQ(stored("sqprompt"), "y");
    EXPECT_EQ(Drawn(IconFromHandle(p.shownIcon)), Drawn(pictures::TwoSizes("gray")));
    const QStringList menu{"Log out", "MS-DOS Mode", "Reboot", "Snapquit"};
    EXPECT_EQ(menuCaptions(), menu);
    EXPECT_FALSE(tbm->mnuHELP->isVisible());

    restart();
    EXPECT_TRUE(ui().gray->isChecked());
    EXPECT_FALSE(ui().HelpChk->isChecked());
    EXPECT_EQ(items(ui().PopupL), menu);
    EXPECT_EQ(items(ui().l1combo).mid(2), menu);
    EXPECT_EQ(ui().l1combo->currentIndex(), 1);
    EXPECT_TRUE(ui().PromptOnSD->isChecked());
    EXPECT_EQ(menuCaptions(), menu);
    EXPECT_FALSE(tbm->mnuHELP->isVisible());
    EXPECT_EQ(Drawn(IconFromHandle(p.shownIcon)), Drawn(pictures::TwoSizes("gray")));
}

TEST_F(ConfigureTest, SaveStandAloneSaysWhenTheChangeTakesEffectAndEnds) {
    start("/C");
    ASSERT_TRUE(f().isVisible());
    ChangeSomeSettings(ui());
    EXPECT_TRUE(save());
    EXPECT_EQ(p.boxTexts(), QStringList{kChangedMessage});
    EXPECT_EQ(p.named("messageBox")[0].args.mid(1, 2), (QStringList{"0", "Snapquit"}));
    EXPECT_EQ(stored("sqiconstr"), "gray");
    EXPECT_EQ(stored("sqpop0"), "Log out");
}

TEST_F(ConfigureTest, CancelStandAloneEndsSilentlyAndStoresNothing) {
    start("/C");
    const auto before = storedAll();
    ChangeSomeSettings(ui());
    EXPECT_TRUE(cancel());
    EXPECT_TRUE(p.boxTexts().isEmpty());
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(storedAll(), before);
}

// The user declines the warning that no gesture opens the menu: nothing is stored and the window
// comes back on the gestures' page; stand-alone, the program goes on.
class DeclinedWarning : public ConfigureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeclinedWarning, StoresNothingAndShowsTheGesturesPage) {
    start(GetParam());
    if (f().CloseMe != "1") {
        ASSERT_FALSE(open());
    }
    const auto before = storedAll();
    ui().SqTab->setCurrentIndex(4);
    ui().r1combo->setCurrentIndex(0); // the only gesture on "display popup menu"
    p.answers = {Answer::No};
    EXPECT_FALSE(save());
    ASSERT_EQ(p.boxTexts().size(), 1);
    EXPECT_TRUE(p.boxTexts()[0].startsWith("Using the settings you chose, there is no way to "
                                           "access the Configuration window"));
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(storedAll(), before);
    EXPECT_TRUE(f().isVisible());
    EXPECT_EQ(ui().SqTab->currentIndex(), 1);
    EXPECT_EQ(ui().SqTab->tabText(1), "&Task Bar Icon");
}

INSTANTIATE_TEST_SUITE_P(Modes, DeclinedWarning, ::testing::Values("", "/C"));

// Every way a user closes the shown window in normal mode: each is Cancel, the window stays
// loaded, and it opens again on the first page.
struct CloseWay {
    const char* name;
    std::function<void(Form3&)> close;
};

class ClosingShown : public ConfigureTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(ClosingShown, RunsCancelAndTheWindowReopensOnHowTo) {
    start();
    ASSERT_FALSE(open());
    ui().SqTab->setCurrentIndex(3);
    ui().PromptOnSD->setChecked(true);
    ui().blue->click();
    ASSERT_FALSE(ends([&] { GetParam().close(f()); }));
    EXPECT_FALSE(f().isVisible());
    EXPECT_TRUE(form3Loaded());
    EXPECT_FALSE(ui().PromptOnSD->isChecked());
    EXPECT_TRUE(ui().red->isChecked());
    EXPECT_EQ(writes(), 0);
    ASSERT_FALSE(open());
    EXPECT_EQ(ui().SqTab->currentIndex(), 0);
    EXPECT_EQ(ui().SqTab->tabText(0), "H&ow To");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingShown,
    ::testing::Values(CloseWay{"CancelButton", [](Form3& f) { f.ui.cancbutt->click(); }},
                      CloseWay{"Handler", [](Form3& f) { EXPECT_FALSE(f.closeRequested()); }},
                      CloseWay{"CloseBox", [](Form3& f) { EXPECT_FALSE(f.close()); }},
                      CloseWay{"Escape", [](Form3& f) { QTest::keyClick(&f, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigureTest, ARequestToCloseTheHiddenWindowIsGrantedAndReloadsNothing) {
    start();
    for (const char* mode : {"0", "1"}) {
        f().CloseMe = mode;
        ui().PromptOnSD->setChecked(true);
        bool granted = false;
        EXPECT_FALSE(ends([&] { granted = f().closeRequested(); })) << mode;
        EXPECT_TRUE(granted) << mode;
        EXPECT_TRUE(ui().PromptOnSD->isChecked()) << mode;
    }
    EXPECT_TRUE(p.boxTexts().isEmpty());
}

TEST_F(ConfigureTest, TheCloseBoxStandAloneEndsTheProgram) {
    start("/C");
    EXPECT_TRUE(ends([&] { f().closeRequested(); }));
    EXPECT_EQ(writes(), 0);
}

// The Timed tab has no stored keys: Cancel puts back what the window showed when it was opened.
struct TimedCase {
    const char* name;
    bool armedAt22;   // saved with 22:00 before the window is opened again
    bool tick;        // the user clicks "Enable Timed Commands"
    const char* hour; // what the user types into Hr, or nullptr
    bool tickPrompt;  // the user ticks "Prompt User"
    const char* hourAfter;
    bool enabledAfter; // TimeEnabled ticked and the five controls enabled
    bool promptAfter;  // the tick of "Prompt User"
    const char* alarmAfter;
};

class TimedSnapshot : public ConfigureTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedSnapshot, CancelPutsTheTimedTabBackAndLeavesTheArmingAlone) {
    const TimedCase& c = GetParam();
    start();
    if (c.armedAt22) {
        ASSERT_FALSE(open());
        ui().TimeEnabled->click();
        ui().Hr->setText("22");
        ui().Min->setText("00");
        ASSERT_FALSE(save());
        ASSERT_EQ(f().AlarmTime, "79200");
    }
    ASSERT_FALSE(open());
    if (c.tick)
        ui().TimeEnabled->click();
    if (c.hour)
        ui().Hr->setText(c.hour);
    if (c.tickPrompt)
        ui().TimePrompt->click();
    ASSERT_FALSE(cancel());

    EXPECT_EQ(ui().Hr->text(), c.hourAfter);
    EXPECT_EQ(ui().Min->text(), "00");
    EXPECT_EQ(ui().TimeEnabled->isChecked(), c.enabledAfter);
    for (QWidget* w : {static_cast<QWidget*>(ui().TimeFrame), static_cast<QWidget*>(ui().TimeCombo),
                       static_cast<QWidget*>(ui().Hr), static_cast<QWidget*>(ui().Min),
                       static_cast<QWidget*>(ui().TimePrompt)})
        EXPECT_EQ(w->isEnabled(), c.enabledAfter) << w->objectName().toStdString();
    EXPECT_EQ(ui().TimePrompt->isChecked(), c.promptAfter);
    EXPECT_EQ(f().AlarmTime, c.alarmAfter);
    const bool armed = QString(c.alarmAfter) != "0";
    EXPECT_EQ(f().ShutdownTimer.isActive(), armed);
    EXPECT_EQ(f().IconTimer.isActive(), armed);
    EXPECT_EQ(f().TimeCheck, "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedSnapshot,
                         ::testing::Values(TimedCase{"TickedAndHourChangedWhileUnarmed", false,
                                                     true, "7", false, "12", false, false, "0"},
                                           TimedCase{"HourChangedWhileArmed", true, false, "23",
                                                     false, "22", true, false, "79200"},
                                           TimedCase{"PromptUserTickSurvives", false, true, nullptr,
                                                     true, "12", false, true, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sq
