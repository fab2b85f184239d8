// The entry editor's Other frame: Browse, the timer that enables the frame, the context help,
// and a picture of the window.
#include "tests/popup/popupfixture.h"
#include "tests/support/artifacts.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>

namespace sq {
namespace {

// ---- Browse ----

struct Browse {
    const char* what;
    // An empty optional stands for a cancelled dialog; those rows expect the field to keep the
    // text it had.
    std::optional<QString> answer;
    const char* before;
    const char* after;
};

class PopupBrowsing : public PopupEditor, public ::testing::WithParamInterface<Browse> {};

TEST_P(PopupBrowsing, PutsTheChosenFileIntoTheField) {
    PopupFrm& editor = open();
    editor.ui.PopupTask->setCurrentIndex(kOtherTask);
    // Picking the task does not enable Browse by itself; this tick does, and a disabled button
    // would ignore the click below.
    editor.Timer1_Timer();
    editor.ui.PopupOtherFile->setText(GetParam().before);
    p.files = {GetParam().answer};

    QTest::mouseClick(editor.ui.PopupBrowse, Qt::LeftButton);

    const auto dialogs = p.named("openFile");
    // Ends the test on any other count, because dialogs[0] below needs an element to read.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].args,
              (QStringList{"", "Programs|*.exe;*.bat;*.com;*.pif;*.lnk|All Files (*.*)|*.*",
                           "1052676", p.currentDir()}));
    EXPECT_EQ(editor.ui.PopupOtherFile->text(), GetParam().after);
    EXPECT_EQ(OpenPopupFrm(), &editor) << "the editor stays open";
}

INSTANTIATE_TEST_SUITE_P(Table, PopupBrowsing,
                         ::testing::Values(Browse{"Chosen", QString("/opt/tools/run me.sh"), "",
                                                  "/opt/tools/run me.sh"},
                                           Browse{"ChosenOverTyped", QString("/usr/bin/xterm"),
                                                  "typed", "/usr/bin/xterm"},
                                           Browse{"Cancelled", std::nullopt, "typed", "typed"},
                                           Browse{"CancelledEmpty", std::nullopt, "", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- The timer and the Other frame ----

class PopupTicks : public PopupEditor, public ::testing::WithParamInterface<int> {};

TEST_P(PopupTicks, EnableTheOtherFrameOnlyForOther) {
    PopupFrm& editor = open();
    editor.ui.PopupOtherFile->setText("/kept");
    // Each task is reached from Other and from task 0, so a state left over from one starting task
    // cannot pass for the right result.
    for (int from : {kOtherTask, 0}) {
        editor.ui.PopupTask->setCurrentIndex(from);
        // Lets the frame settle for the starting task; without this tick the next one would never
        // have seen that task.
        editor.Timer1_Timer();
        editor.ui.PopupTask->setCurrentIndex(GetParam());
        editor.Timer1_Timer();
        const bool other = GetParam() == kOtherTask;
        EXPECT_EQ(editor.ui.PopupFrame->isEnabled(), other);
        EXPECT_EQ(editor.ui.PopupBrowse->isEnabled(), other);
        EXPECT_EQ(editor.ui.PopupOtherFile->isEnabled(), other);
        // The text is set once before the loop, so it has to survive both passes, whether the
        // frame ends up enabled or disabled.
        EXPECT_EQ(editor.ui.PopupOtherFile->text(), "/kept") << "contents stay";
    }
}

// Range leaves out its end, so this runs tasks 0 to 6.
INSTANTIATE_TEST_SUITE_P(Tasks, PopupTicks, ::testing::Range(0, 7));

TEST_F(PopupEditor, AProgramEntryOpensOnOtherAndTheTimerEnablesIt) {
    // The command is a path and not one of the digit codes, which is what makes the editor open on
    // Other.
    setEntries({{"Term", "/usr/bin/xterm"}}, {0, 0, 1, 0});
    PopupFrm& editor = open(0);
    EXPECT_FALSE(editor.ui.PopupFrame->isEnabled()) << "until the timer has seen it";
    editor.Timer1_Timer();
    EXPECT_TRUE(editor.ui.PopupFrame->isEnabled());
    EXPECT_TRUE(editor.ui.PopupOtherFile->isEnabled());
    EXPECT_TRUE(editor.ui.PopupBrowse->isEnabled());

    // Taken after the tick, so the picture shows the frame enabled. save returns false when it
    // cannot write, and that fails the test.
    EXPECT_TRUE(editor.grab().save(ArtifactsDir() + "/popupfrm.png"));
}

// ---- Context help ----

struct Topic {
    // Both the object name that findChild looks up and the suffix of the test's name, so it must
    // be unique and hold only letters, digits or underscores.
    const char* control;
    int topic;
};

class PopupHelpTopics : public PopupEditor, public ::testing::WithParamInterface<Topic> {};

TEST_P(PopupHelpTopics, AClickInHelpModeOpensTheControlsTopic) {
    PopupFrm& editor = open();
    auto* control = editor.findChild<QWidget*>(GetParam().control);
    // A control that was renamed gives null here, and mapToGlobal below must not be called on it.
    ASSERT_NE(control, nullptr);
    QHelpEvent click(QEvent::WhatsThis, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    // sendEvent delivers before it returns, so the recorded calls can be read straight away.
    QApplication::sendEvent(control, &click);
    const auto shown = p.named("showHelp");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args[1], QString::number(GetParam().topic));
}

INSTANTIATE_TEST_SUITE_P(Table, PopupHelpTopics,
                         ::testing::Values(Topic{"Info1", 950}, Topic{"PopupName", 950},
                                           Topic{"Info2", 951}, Topic{"PopupTask", 951},
                                           Topic{"Info3", 952}, Topic{"PopupOtherFile", 952},
                                           Topic{"PopupBrowse", 953}, Topic{"Command1", 954},
                                           Topic{"Command2", 955}),
                         [](const auto& info) { return std::string(info.param.control); });

} // namespace
} // namespace sq
