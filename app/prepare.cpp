#include "app/prepare.h"

#include "app/forms.h"
#include "config/form3.h"
#include "platform/platform.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

namespace sq {

namespace {

// After the start: the tray has taken the icon in and drawn it, and the host has read the item.
constexpr int kFontsAfterMs = 1000;
// After a menu opens: a tray host has its answers about the menu by then, and a user takes
// longer to read the menu and reach an entry.
constexpr int kConfigureAfterMs = 100;

} // namespace

void PrepareFonts() {
    // The metrics open each font's file and find its sizes; laying out text would also bring
    // in the shaping code, which is more memory than the time it saves at the first menu.
    QFont font = QApplication::font();
    QFontMetrics(font).height();
    font.setBold(true);
    QFontMetrics(font).height();
}

void PrepareConfigure() {
    const bool made = form3Loaded();
    Form3& configure = form3();
    // Opened meanwhile, it was made for its showing.
    if (made && configure.isVisible())
        return;
    configure.FitOnce();
    configure.ensurePolished();
    platform().prepareWindow(&configure);
    // Drawn once off the screen, it leaves the glyphs of its captions and the style's pictures
    // in their caches; the picture itself is dropped.
    configure.grab();
}

void PrepareWhileIdle() {
    QTimer::singleShot(kFontsAfterMs, [] { PrepareFonts(); });
}

void PrepareConfigureSoon() {
    static bool asked = false;
    if (asked)
        return;
    asked = true;
    QTimer::singleShot(kConfigureAfterMs, [] { PrepareConfigure(); });
}

} // namespace sq
