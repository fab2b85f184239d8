// A picture of each page of the Configure window as a user first sees it, lists filled with the
// defaults, to look at: no caption clipped, nothing overlapping.
#include "tests/config/configurefixture.h"
#include "tests/config/form3_design.h"
#include "tests/support/artifacts.h"

#include <QDir>
#include <QScreen>
#include <QTest>

namespace sq {
namespace {

TEST_F(ConfigureTest, SavesAPictureOfEveryPageWithTheDefaults) {
    UnloadForm3();
    ASSERT_FALSE(ends([] {
        GetSettings();
        ResetDefaults();
    }));
    f().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    // 96 dpi, or 120 where the test runs a second time with QT_FONT_DPI=120.
    const qreal ratio = f().devicePixelRatio();
    const int dpi = qRound(f().screen()->logicalDotsPerInchY() * ratio);
    ASSERT_TRUE(dpi == 96 || dpi == 120) << dpi;

    const QString dir = ArtifactsDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int i = 0; i < ui().SqTab->count(); ++i) {
        ui().SqTab->setCurrentIndex(i);
        const QImage shot = f().grab().toImage();
        EXPECT_EQ(shot.size(), f().size() * ratio);
        const QString path =
            dir + "/configure-" + QString::fromLatin1(design::kPages[i].file) + ".png";
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }
    // The Timed tab's longest entry, as the list shows it once chosen.
    ui().SqTab->setCurrentIndex(4);
    ui().TimeEnabled->click();
    ui().TimeCombo->setCurrentText("restart in MS-DOS");
    ASSERT_EQ(ui().TimeCombo->currentText(), "restart in MS-DOS");
    EXPECT_TRUE(f().grab().save(dir + "/configure-timed-msdos.png"));
    EXPECT_EQ(items(ui().l1combo).size(), 6);
}

} // namespace
} // namespace sq
