// Pictures of the How To tab with its lists filled and of the Advanced tab, after a load, kept
// as artifacts to look at.
#include "settings/settings.h"
#include "tests/advanced/advancedfixture.h"
#include "tests/support/artifacts.h"

#include <QImage>
#include <QTabWidget>

namespace sq {
namespace {

TEST_F(AdvancedTest, SavesPicturesOfTheFilledListsAndTheAdvancedTab) {
    const QString win = folder("windows");
    for (const char* sub : {"command", "Cursors", "Fonts", "Help", "Media", "system", "Temp"})
        folder(QStringLiteral("windows/") + sub);
    store({{"sqverstr", "5100"},
           {"sqiconstr", "red"},
           {"sqwinstr", win},
           {"sqprompt", "y"},
           {"sqssstr", "/usr/lib/xscreensaver/mystify.scr"}});
    ASSERT_FALSE(ends([] { GetSettings(); }));
    ASSERT_EQ(ui().sqwin->text(), win);

    const QString dir = ArtifactsDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    const struct {
        QWidget* page;
        const char* file;
    } shots[] = {{ui().SqTab->widget(0), "howto-lists.png"},
                 {ui().SqTab->widget(5), "advanced-tab.png"}};
    for (const auto& shot : shots) {
        ui().SqTab->setCurrentWidget(shot.page);
        const QImage picture = f().grab().toImage();
        EXPECT_EQ(picture.size(), f().size() * f().devicePixelRatio());
        EXPECT_TRUE(picture.save(dir + '/' + shot.file)) << shot.file;
    }
}

} // namespace
} // namespace sq
