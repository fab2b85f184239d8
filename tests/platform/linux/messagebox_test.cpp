// Message boxes from the classic flags: what is shown, what each key and button answers, and
// help that opens without closing the box.
#include "platform/linux/linuxplatform.h"
#include "platform/linux/messagebox.h"

#include "tests/platform/helpers.h"
#include "tests/support/programicon_check.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sq {
namespace {

using B = QMessageBox;

// One row: the sum of classic flags, the buttons in order, the icon, the button Enter takes, and
// the button Escape stands for.
struct LayoutCase {
    int flags;
    std::vector<B::StandardButton> buttons;
    B::Icon icon;
    B::StandardButton defaultButton;
    B::StandardButton escape;
};

// The flags add up a button set, an icon and a default position. 292 is 4 + 32 + 256: Yes and No,
// the question icon, and the second button as default, so No. With 3 + 512 the third button,
// Cancel, is the default.
TEST(LinuxMessageBox, FlagsGiveButtonsIconAndDefault) {
    const LayoutCase cases[] = {
        {0, {B::Ok}, B::NoIcon, B::Ok, B::Ok},
        {48, {B::Ok}, B::Warning, B::Ok, B::Ok},
        {16, {B::Ok}, B::Critical, B::Ok, B::Ok},
        {64, {B::Ok}, B::Information, B::Ok, B::Ok},
        {1 + 32, {B::Ok, B::Cancel}, B::Question, B::Ok, B::Cancel},
        {1 + 256, {B::Ok, B::Cancel}, B::NoIcon, B::Cancel, B::Cancel},
        {4, {B::Yes, B::No}, B::NoIcon, B::Yes, B::No},
        {MB::Question, {B::Yes, B::No}, B::Question, B::No, B::No}, // 292
        {3 + 512, {B::Yes, B::No, B::Cancel}, B::NoIcon, B::Cancel, B::Cancel},
        // A default past the last button stays on the first; the Help flag changes nothing here.
        {256, {B::Ok}, B::NoIcon, B::Ok, B::Ok},
        {MB::Help + 64, {B::Ok}, B::Information, B::Ok, B::Ok},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.flags);
        const BoxLayout got = LayoutForFlags(c.flags);
        // Order counts as well as content here, because the default is picked by position.
        EXPECT_EQ(got.buttons, c.buttons);
        EXPECT_EQ(got.icon, c.icon);
        EXPECT_EQ(got.defaultButton, c.defaultButton);
        EXPECT_EQ(got.escapeButton, c.escape);
    }
}

// Runs one real box: inspect and act on it from the event loop of its exec().
class LinuxMessageBoxShown : public ::testing::Test {
protected:
    // The program folder is a temporary one whose "sqhelp" is a recorder, so asking for help
    // writes down its arguments for the test to read.
    void SetUp() override {
        platform_.setProgramDir(programs_.path());
        test::WriteRecorder(programs_.filePath("sqhelp"), record());
    }

    QString record() const { return programs_.filePath("sqhelp.json"); }

    // The action is queued first, since messageBox does not return until the box is closed; the
    // timer then fires inside the box's event loop. The fixed 18 is the help topic number, which
    // the help test expects back in the recorded arguments.
    template <typename F> int show(const QString& text, int flags, const QString& helpFile, F act) {
        QTimer::singleShot(0, [act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            act(box);
            // A failed expectation must not leave the test waiting on an open box.
            if (box->isVisible())
                box->done(0);
        });
        return platform_.messageBox(text, flags, QStringLiteral("Snapquit"), helpFile, 18);
    }

    // Button texts may carry an ampersand for the shortcut key, so "&Help" is found as "Help". The
    // removal works on a copy of the text. Null means that the box has no such button.
    static QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(u'&') == text)
                return b;
        return nullptr;
    }

    QTemporaryDir programs_;
    LinuxPlatform platform_;
};

struct PressCase {
    int flags;
    B::StandardButton press; // NoButton: the Escape key
    int answer;
};

// Escape must give the harmless answer of each set: Ok when it is the only button, Cancel beside
// Ok, and No for a Yes and No question, whether or not No is the default.
TEST_F(LinuxMessageBoxShown, EachButtonAndEscapeAnswer) {
    const PressCase cases[] = {
        {0, B::Ok, Answer::Ok},           {0, B::NoButton, Answer::Ok},
        {1, B::Ok, Answer::Ok},           {1, B::Cancel, Answer::Cancel},
        {1, B::NoButton, Answer::Cancel}, {292, B::Yes, Answer::Yes},
        {292, B::No, Answer::No},         {292, B::NoButton, Answer::No},
        {4, B::NoButton, Answer::No},     {3, B::Yes, Answer::Yes},
        {3, B::No, Answer::No},           {3, B::Cancel, Answer::Cancel},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " press " << c.press);
        const int answer = show(QStringLiteral("Sure?"), c.flags, QString(), [&](QMessageBox* box) {
            if (c.press == B::NoButton) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                // A failed assertion leaves only this lambda; show then closes the box, so the
                // loop can go on to the next row.
                ASSERT_NE(box->button(c.press), nullptr);
                QTest::mouseClick(box->button(c.press), Qt::LeftButton);
            }
        });
        EXPECT_EQ(answer, c.answer);
    }
}

// The text holds markup, a double space and a line break, all of which must reach the box
// unchanged. The format is checked too, because text() would return the same string even if the
// markup were rendered.
TEST_F(LinuxMessageBoxShown, ShowsTextTitleIconAndDefaultAsGiven) {
    const QString text = QStringLiteral("An error has occurred.  <b>not bold</b>\nsecond line");
    QString shownText, title;
    QMessageBox::Icon icon{};
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* no = nullptr;
    // This starts true and the next flag false, the reverse of what is expected, so a callback
    // that did not run cannot pass.
    bool help = true;
    bool programs = false;
    // sq5dll gives its application no icon: the box must carry one of its own.
    const QIcon application = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    show(text, MB::Question, QString(), [&](QMessageBox* box) {
        shownText = box->text();
        title = box->windowTitle();
        icon = box->icon();
        defaultButton = box->defaultButton();
        no = box->button(B::No);
        help = buttonNamed(box, QStringLiteral("Help")) != nullptr;
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // Judged while the box is open, as the box is only reachable inside the callback.
        programs = IsProgramIcon(box->windowIcon());
    });
    EXPECT_EQ(shownText, text);
    EXPECT_EQ(title, QStringLiteral("Snapquit"));
    EXPECT_EQ(icon, B::Question);
    // Both pointers were taken from the open box; here they are compared but not followed, as the
    // box may be gone.
    EXPECT_EQ(defaultButton, no);
    EXPECT_FALSE(help) << "no help file, no Help button";
    // The icon is shared by the whole application, so it is put back for later tests. The
    // expectations above do not leave the function when they fail, so this line is still reached.
    QApplication::setWindowIcon(application);
    EXPECT_TRUE(programs) << "the program's picture in the title bar";
}

// The default here is the second button, so the answer No shows that Enter follows the flags and
// does not just take the first button.
TEST_F(LinuxMessageBoxShown, EnterTakesTheDefaultButton) {
    const int answer = show(QStringLiteral("Sure?"), MB::Question, QString(),
                            [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(answer, Answer::No);
}

TEST_F(LinuxMessageBoxShown, F1AndHelpButtonShowHelpAndKeepTheBoxOpen) {
    const QString helpFile = programs_.filePath("sqhd.hlp");
    for (const bool useF1 : {true, false}) {
        SCOPED_TRACE(useF1 ? "F1" : "Help button");
        // Without this, the record left by the F1 pass would satisfy the wait in the Help button
        // pass even if nothing had started.
        QFile::remove(record());
        bool openAfterHelp = false;
        std::optional<test::Record> started;
        const int answer =
            show(QStringLiteral("An error has occurred."), 48, helpFile, [&](QMessageBox* box) {
                QAbstractButton* help = buttonNamed(box, QStringLiteral("Help"));
                ASSERT_NE(help, nullptr);
                if (useF1) {
                    // Shortcuts go to the active window, as a user's F1 does.
                    box->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
                    QTest::keyClick(box, Qt::Key_F1);
                } else {
                    QTest::mouseClick(help, Qt::LeftButton);
                }
                // The recorder is a separate process, so its file appears a little later. Only
                // after that is the box checked for still being open.
                started = test::WaitForRecord(record());
                openAfterHelp = box->isVisible();
                QTest::mouseClick(box->button(B::Ok), Qt::LeftButton);
            });
        ASSERT_TRUE(started.has_value()) << "sqhelp was not started";
        // The topic number comes through as text after "-n", followed by the help file's path. The
        // test does not create that file; only the path is compared.
        EXPECT_EQ(started->argv, (QStringList{"-n", "18", helpFile}));
        EXPECT_TRUE(openAfterHelp);
        // Ok comes from the click made after help was shown, so help itself did not answer the
        // box.
        EXPECT_EQ(answer, Answer::Ok);
    }
}

} // namespace
} // namespace sq
