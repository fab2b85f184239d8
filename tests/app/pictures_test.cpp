// The tray pictures at every size a tray or a StatusNotifierItem host asks for.
#include "app/pictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace sq {
namespace {

QImage drawn(const QString& file, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(file);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage asked(const QIcon& icon, int side) {
    return icon.pixmap(QSize(side, side))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Drawn at the size itself, from the drawing made for it: never a neighbour scaled.
TEST(TrayPictures, EverySideFrom14To64IsDrawnFromItsDrawing) {
    for (const char* name : {"red", "gray", "blue", "cyan", "watch"}) {
        const QIcon icon = pictures::TwoSizes(name);
        const QString base = QStringLiteral(":/icons/") + name;
        for (int side = 14; side <= 64; ++side) {
            const QString file = base + (side < 20 ? "16.svg" : "32.svg");
            ASSERT_EQ(asked(icon, side), drawn(file, side)) << name << " at " << side;
        }
    }
}

TEST(TrayPictures, TheSameIconAgainGivesTheSamePicture) {
    const QIcon icon = pictures::TwoSizes("red");
    EXPECT_EQ(icon.cacheKey(), pictures::TwoSizes("red").cacheKey());
    const qint64 first = icon.pixmap(QSize(46, 46)).cacheKey();
    EXPECT_EQ(icon.pixmap(QSize(46, 46)).cacheKey(), first) << "drawn once, kept";
    EXPECT_EQ(icon.pixmap(QSize(46, 30)).size(), QSize(30, 30)) << "square, to the smaller side";
}

} // namespace
} // namespace sq
