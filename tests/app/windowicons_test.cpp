// Every window of the program carries its picture, not the window manager's generic one.
#include "about/form1.h"
#include "about/form2.h"
#include "commands/death.h"
#include "config/popupfrm.h"
#include "tests/support/appfixture.h"
#include "tests/support/programicon_check.h"
#include "wizard/wizard.h"

#include <QApplication>

#include <memory>

namespace sq {
namespace {

class WindowIconTest : public AppFixture {};

TEST_F(WindowIconTest, EveryWindowCarriesTheProgramsPicture) {
    ASSERT_TRUE(IsProgramIcon(QApplication::windowIcon()));
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
    windows.emplace_back("Form1", std::make_unique<Form1>());
    windows.emplace_back("Form2", std::make_unique<Form2>());
    windows.emplace_back("PopupFrm", std::make_unique<PopupFrm>());
    windows.emplace_back("Death", std::make_unique<Death>());
    windows.emplace_back("Wizard", std::make_unique<Wizard>());
    for (const auto& [name, window] : windows)
        EXPECT_TRUE(IsProgramIcon(window->windowIcon())) << name;
    EXPECT_TRUE(IsProgramIcon(form3().windowIcon()));
}

TEST(ProgramIcon, IsDrawnSharpAtEachSizeAWindowManagerAsksFor) {
    const QIcon icon = ProgramIcon();
    for (int side : {16, 22, 24, 32, 48, 64})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << side;
    const QImage big = icon.pixmap(QSize(64, 64)).toImage();
    // Drawn, not blank: the middle of the picture is not see-through.
    EXPECT_GT(qAlpha(big.pixel(32, 32)), 0);
}

} // namespace
} // namespace sq
