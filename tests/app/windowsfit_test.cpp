// The program's windows as shown, under whatever style, dpi and font size the run is given: every
// caption whole, every control inside its window and frame, and a picture of each to look at.
// Run under several styles and dpis by the build (tests/app/CMakeLists.txt); SQ_TEST_POINTS sets
// a larger font than the program's 8 points.
#include "about/form1.h"
#include "about/form2.h"
#include "app/sqwindow.h"
#include "commands/death.h"
#include "config/popupfrm.h"
#include "tests/support/appfixture.h"
#include "tests/support/fitcheck.h"
#include "wizard/wizard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>

namespace sq {
namespace {

// What w's text is drawn on: the background of w, or of the nearest box under it that fills its
// own, as far as the window.
QColor backgroundOf(QWidget* w, QPalette::ColorRole role) {
    if (role == QPalette::Button)
        return w->palette().color(QPalette::Active, role);
    QWidget* under = w;
    while (!under->isWindow() && !under->autoFillBackground())
        under = under->parentWidget();
    return under->palette().color(QPalette::Active, QPalette::Window);
}

// Why w's text does not stand out from what it is drawn on, or empty when it does: a palette that
// sets a background and leaves the style's text colour gives light text on white under a dark
// theme.
QString unreadable(QWidget* w) {
    const bool button = qobject_cast<QPushButton*>(w);
    auto* label = qobject_cast<QLabel*>(w);
    if (!button && !(label && !label->text().isEmpty()))
        return {};
    // Disabled text is faint by design; the active colours are the ones read.
    const QColor text =
        w->palette().color(QPalette::Active, button ? QPalette::ButtonText : QPalette::WindowText);
    const QColor under = backgroundOf(w, button ? QPalette::Button : QPalette::Window);
    constexpr int kLeast = 128; // of 255 in lightness
    if (std::abs(text.lightness() - under.lightness()) >= kLeast)
        return {};
    return QString("text %1 on %2").arg(text.name(), under.name());
}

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

TEST_F(WindowsFitTest, EveryTextStandsOutFromWhatItIsDrawnOn) {
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"about", [] { return new Form1; }},
        {"picture", [] { return new Form2; }},
        {"editor", [] { return new PopupFrm; }},
        {"countdown", [] { return new Death; }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> window(make());
        window->ensurePolished();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            w->ensurePolished();
            EXPECT_EQ(unreadable(w).toStdString(), "") << w->objectName().toStdString();
        }
    }
}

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

    // Each page has its own text, and the last its launcher row.
    ShowWizard();
    for (int page = 1; page <= 6; ++page) {
        if (page > 1)
            ShowWizard(QStringLiteral("next"));
        ASSERT_NE(OpenWizard(), nullptr);
        ASSERT_EQ(OpenWizard()->page, page);
        check(OpenWizard(), QStringLiteral("wizard-page%1").arg(page).toUtf8().constData());
    }
    delete OpenWizard();
}

} // namespace
} // namespace sq
