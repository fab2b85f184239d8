// A picture of each page of the Configure window as a user first sees it, lists filled with the
// defaults, to look at: no caption clipped, nothing overlapping.
#include "tests/config/configurefixture.h"
#include "tests/config/form3_design.h"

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
    ASSERT_EQ(f().screen()->logicalDotsPerInchY(), 96);
    ASSERT_EQ(f().devicePixelRatio(), 1);

    const QString dir = QStringLiteral(SNAPQUIT_ARTIFACTS);
    ASSERT_TRUE(QDir().mkpath(dir));
    for (int i = 0; i < ui().SqTab->count(); ++i) {
        ui().SqTab->setCurrentIndex(i);
        const QImage shot = f().grab().toImage();
        EXPECT_EQ(shot.size(), f().size());
        const QString path =
            dir + "/configure-" + QString::fromLatin1(design::kPages[i].file) + ".png";
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }
    EXPECT_EQ(items(ui().l1combo).size(), 6);
}

} // namespace
} // namespace sq
