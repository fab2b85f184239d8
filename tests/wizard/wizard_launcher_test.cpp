// The wizard's last page makes the launcher it describes: the list and button there alone, the
// launcher asked of the platform, and the box that says where it went (or why not).
#include "tests/wizard/wizardfixture.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>

namespace sq {
namespace {

using WizardLauncher = WizardTest;

// Expects a wizard fresh on page 1: five clicks on Next lead from there to page 6. It checks
// nothing itself.
void toLastPage(Wizard& w) {
    for (int page = 1; page < 6; ++page)
        QTest::mouseClick(w.ui.Command2, Qt::LeftButton);
}

TEST_F(WizardLauncher, OnlyTheLastPageOffersItBelowItsText) {
    Wizard& w = open();
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        if (page > 1)
            click(w.ui.Command2);
        EXPECT_EQ(w.LauncherList->isVisible(), page == 6);
        EXPECT_EQ(w.LauncherButton->isEnabled(), page == 6);
    }
    // Below the text, inside the window, and the text whole above it.
    const QFontMetrics fm(w.ui.StepInfo->font());
    const QRect text =
        fm.boundingRect(w.ui.StepInfo->contentsRect(),
                        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, w.ui.StepInfo->text());
    // The measured rectangle is relative to the label, so the label's own y is added before
    // comparing with the list's.
    EXPECT_LT(w.ui.StepInfo->y() + text.bottom(), w.LauncherList->y());
    EXPECT_LE(w.LauncherButton->geometry().right(), w.ui.Line1->geometry().right());
    EXPECT_LE(w.LauncherButton->geometry().bottom(), w.ui.Line1->y());
    // A button narrower than its size hint would cut its caption.
    EXPECT_GE(w.LauncherButton->width(), w.LauncherButton->sizeHint().width());
    EXPECT_EQ(w.LauncherButton->text(), "Make &Launcher");
    // Its place in the tab order: after "Always On Top", before "< Back" again.
    EXPECT_EQ(w.ui.Check1->nextInFocusChain(), w.LauncherList);
    EXPECT_EQ(w.LauncherList->nextInFocusChain(), w.LauncherButton);
}

TEST_F(WizardLauncher, MakesTheChosenCommandsLauncherAndSaysWhere) {
    Wizard& w = open();
    toLastPage(w);
    // The label is what the list shows, the name is what the launcher is called and the option is
    // what it passes to the program. Name and label may differ, as for "restart in MS-DOS".
    const struct {
        const char* label;
        const char* name;
        const char* option;
    } cases[] = {{"shutdown", "Shut Down", "/S"},
                 {"restart in MS-DOS", "Restart in Text Mode", "/D"},
                 {"lock screen", "Lock Screen", "/LK"}};
    // The paths the platform will report as written. They are set once and serve all three rounds;
    // the box must list them one per line.
    p.launcherFiles = {"/h/.local/share/applications/a.desktop", "/h/Desktop/a.desktop"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        p.calls.clear();
        // findText gives -1 for a label that is not in the list, which would leave nothing chosen
        // and fail the checks below.
        w.LauncherList->setCurrentIndex(w.LauncherList->findText(c.label));
        click(w.LauncherButton);
        const auto made = p.named("createLauncher");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].args[0], c.name);
        // Everything from the third argument on is compared, so a second option would fail as well
        // as a wrong one.
        EXPECT_EQ(made[0].args.mid(2), QStringList{c.option});
        EXPECT_EQ(
            p.boxTexts(),
            QStringList{QString("Snapquit made the launcher \"%1\" (snapquit %2):\n\n"
                                "/h/.local/share/applications/a.desktop\n/h/Desktop/a.desktop")
                            .arg(c.name, c.option)});
    }
    EXPECT_EQ(w.page, 6) << "the wizard stays where it was";
}

// No entry is chosen here, so the name in the box also shows that the list starts on "Shut Down".
TEST_F(WizardLauncher, AFailureIsSaid) {
    Wizard& w = open();
    toLastPage(w);
    p.launcherFiles.clear();
    p.launcherError = "the folder /h/.local/share/applications could not be made";
    click(w.LauncherButton);
    // The platform's error has no full stop at its end; the box adds it.
    EXPECT_EQ(p.boxTexts(),
              QStringList{"Snapquit could not make the launcher \"Shut Down\": the folder "
                          "/h/.local/share/applications could not be made."});
    EXPECT_EQ(p.named("messageBox")[0].args[1], QString::number(MB::IconExclamation));
}

} // namespace
} // namespace sq
