// The program's windows as shown, under whatever style, dpi and font size the run is given: every
// caption whole, every control inside its window and frame, and a picture of each to look at.
// Run under several styles and dpis by the build (tests/app/CMakeLists.txt); SQ_TEST_POINTS sets
// a larger font than the program's 8 points.
#include "about/form1.h"
#include "app/sqwindow.h"
#include "commands/death.h"
#include "config/popupfrm.h"
#include "tests/support/appfixture.h"
#include "tests/support/fitcheck.h"
#include "wizard/wizard.h"

#include <QGroupBox>
#include <QTest>

#include <memory>

namespace sq {
namespace {

class WindowsFitTest : public AppFixture {
protected:
    TestPointsFont font_;

    void check(QWidget* window, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window))
                continue;
            const std::string id = w->objectName().toStdString();
            EXPECT_EQ(clipped(w).toStdString(), "") << id;
            QWidget* box = w->parentWidget();
            if (box == window || qobject_cast<QGroupBox*>(box)) {
                // The welcome window's blinking mark is drawn to reach past the top.
                if (QString(name) == "welcome" && w->objectName() == "Label1")
                    continue;
                const QRect shows = painted(w);
                EXPECT_TRUE(shows.isEmpty() || box->rect().contains(shows))
                    << id << " leaves its box";
            }
        }
        const QString file = FitPicture(QString::fromLatin1(name));
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
};

TEST_F(WindowsFitTest, EveryWindowShowsItsCaptionsWhole) {
    const std::unique_ptr<Form1> about = std::make_unique<Form1>();
    about->show();
    check(about.get(), "about");

    const std::unique_ptr<PopupFrm> editor = std::make_unique<PopupFrm>();
    editor->show();
    check(editor.get(), "editor");

    const std::unique_ptr<Death> countdown = std::make_unique<Death>();
    countdown->show();
    check(countdown.get(), "countdown");

    showSQwindow(QStringLiteral("wel"));
    check(OpenSQwindow(), "welcome");

    ShowWizard();
    check(OpenWizard(), "wizard");
    delete OpenWizard();
}

} // namespace
} // namespace sq
