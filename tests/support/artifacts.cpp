/*
 * Picks the folder for test pictures by screen density and makes sure it exists.
 */
#include "tests/support/artifacts.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace sq {

QString ArtifactsDir() {
    QString dir = QStringLiteral(SNAPQUIT_ARTIFACTS);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Logical 96 dpi at a pixel ratio of 1.25 gives 120, so the folder ends in /120dpi.
    const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch() *
                                                          screen->devicePixelRatio()))
                           : 96;
    if (dpi != 96)
        dir += QStringLiteral("/%1dpi").arg(dpi);
    QDir().mkpath(dir);
    return dir;
}

} // namespace sq
