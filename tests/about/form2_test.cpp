// The picture window: over the whole screen, white, "QRV" at the top left, the picture in the
// middle with "OK" right under it; Enter or "OK" brings the About window back.
#include "tests/about/aboutfixture.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace sq {
namespace {

// Opens the picture window through the About window's own double clicks and checks its cover of
// the screen, its layout, its closing and its reopening. Each test starts with openPicture, which
// gives the window time to reach the full screen rectangle, so that later positions are measured
// on a settled size. The constructor takes that rectangle from the platform and hands its size to
// p, so p and Qt agree on the screen.
class Form2Test : public AboutFixture {
protected:
    Form2Test() {
        // The window covers the screen the window system has; the platform reports that one.
        screen = QGuiApplication::primaryScreen()->geometry();
        p.screen = screen.size();
    }

    Form2& openPicture() {
        ShowAbout();
        Form1* about = OpenForm1();
        EXPECT_NE(about, nullptr);
        about->Image3_DblClick();
        about->Image1_DblClick();
        Form2* picture = OpenForm2();
        EXPECT_NE(picture, nullptr);
        // Maximizing finishes through window system events, so the geometry is polled; read once,
        // it could still be the size from before.
        EXPECT_TRUE(eventually([&] { return picture->geometry() == screen; }))
            << "covers " << picture->geometry().width() << "x" << picture->geometry().height();
        return *picture;
    }

    QRect screen;
};

TEST_F(Form2Test, CoversTheScreenWithoutBorderOrTitle) {
    Form2& picture = openPicture();
    EXPECT_TRUE(picture.isVisible());
    EXPECT_EQ(picture.windowTitle(), "QRV");
    EXPECT_TRUE(picture.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(picture.isMaximized());
    EXPECT_EQ(picture.frameGeometry(), screen);
}

TEST_F(Form2Test, IsWhiteWithQrvAtTheTopLeft) {
    Form2& picture = openPicture();
    EXPECT_EQ(picture.ui.Label1->text(), "QRV");
    EXPECT_EQ(picture.ui.Label1->pos(), QPoint(8, 8));
    EXPECT_TRUE(picture.ui.Label1->font().bold());
    const QImage shot = picture.grab().toImage();
    // The grabbed image is in device pixels: at a ratio of 2, an 800 by 600 screen gives 1600 by
    // 1200. The points below are therefore taken from the image's own size.
    ASSERT_EQ(shot.size(), screen.size() * shot.devicePixelRatio());
    // The last point lies left of the centred picture: on a screen 800 wide it is at x 200, and
    // the picture starts at 319.
    const QPoint corners[] = {{0, 0},
                              {shot.width() - 1, 0},
                              {0, shot.height() - 1},
                              {shot.width() - 1, shot.height() - 1},
                              {shot.width() / 4, shot.height() / 2}};
    for (QPoint at : corners)
        EXPECT_EQ(shot.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
}

TEST_F(Form2Test, PictureIsInTheMiddleWithOkRightUnderIt) {
    Form2& picture = openPicture();
    const QRect image = picture.ui.Image1->geometry();
    const QRect ok = picture.ui.Command1->geometry();
    EXPECT_EQ(image.size(), QSize(162, 197));
    EXPECT_FALSE(picture.ui.Image1->pixmap().isNull());
    // left = screen width / 2 - width / 2, top likewise; OK's top at screen height / 2 + 197 / 2.
    EXPECT_EQ(image.topLeft(), QPoint(static_cast<int>(screen.width() / 2.0 - 81),
                                      static_cast<int>(screen.height() / 2.0 - 98.5)));
    EXPECT_EQ(ok.left(), static_cast<int>(screen.width() / 2.0 - ok.width() / 2.0));
    EXPECT_EQ(ok.top(), static_cast<int>(screen.height() / 2.0 + 98.5));
    // QRect's bottom is the last row inside, so one more is the first row below. On a screen 600
    // high the picture's top is 201 (201.5 cut), the row below it is 398, and OK's top is 398
    // (398.5 cut).
    EXPECT_LE(std::abs(ok.top() - (image.bottom() + 1)), 1);
    EXPECT_LE(std::abs(ok.center().x() - image.center().x()), 1);
    EXPECT_TRUE(picture.ui.Command1->isDefault());
    EXPECT_EQ(picture.ui.Command1->text(), "OK");
}

TEST_F(Form2Test, EnterClosesItAndBringsTheAboutWindowBack) {
    // Closing destroys the window, and a QPointer then turns null where a plain reference would
    // dangle.
    QPointer<Form2> picture = &openPicture();
    Form1* about = OpenForm1();
    // Hidden first, so that finding it visible at the end shows that closing the picture brought
    // it back.
    about->hide();
    picture->activateWindow();
    // Keys go to the widget with the focus, as from a real keyboard; the window itself takes the
    // key when nothing has the focus.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : picture.data(), Qt::Key_Enter);
    EXPECT_EQ(OpenForm2(), nullptr);
    EXPECT_TRUE(eventually([&] { return picture.isNull(); })) << "destroyed when closed";
    EXPECT_EQ(OpenForm1(), about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(p.busyDepth, 0);
}

TEST_F(Form2Test, OkBringsTheAboutWindowBackEvenWhenItWasClosed) {
    QPointer<Form2> picture = &openPicture();
    OpenForm1()->close();
    ASSERT_EQ(OpenForm1(), nullptr);
    QTest::mouseClick(picture->ui.Command1, Qt::LeftButton);
    EXPECT_EQ(OpenForm2(), nullptr);
    ASSERT_NE(OpenForm1(), nullptr);
    // On an 800 by 600 screen this is 233, 137: the half pixel of 137.5 is cut, not rounded.
    EXPECT_EQ(OpenForm1()->pos(), QPoint(static_cast<int>(screen.width() / 2.0 - 167),
                                         static_cast<int>(screen.height() / 2.0 - 162.5)));
}

TEST_F(Form2Test, IsMaximizedAgainWheneverItIsResized) {
    Form2& picture = openPicture();
    picture.setWindowState(Qt::WindowNoState);
    picture.resize(300, 200);
    // The state must be back as soon as resize returns, while the geometry may need a few events
    // more.
    EXPECT_TRUE(picture.isMaximized());
    EXPECT_TRUE(eventually([&] { return picture.geometry() == screen; }));
    picture.move(40, 30);
    EXPECT_TRUE(eventually([&] { return picture.pos() == QPoint(0, 0); }));
}

TEST_F(Form2Test, ASecondOpeningKeepsTheOneWindow) {
    Form2& picture = openPicture();
    OpenForm1()->Image1_DblClick();
    EXPECT_EQ(OpenForm2(), &picture);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The pointer check alone would miss a second window left on screen beside the first, so the
    // visible ones are counted too.
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return qobject_cast<Form2*>(w) && w->isVisible(); }),
              1);
}

TEST_F(Form2Test, Screenshot) {
    Form2& picture = openPicture();
    const QImage shot = picture.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(artifact("about-form2.png")));
}

} // namespace
} // namespace sq
