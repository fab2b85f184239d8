#include "app/pictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <map>

namespace sq::pictures {

namespace {
QPixmap render(const QString& file, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(file);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

// A QIcon keeps one SVG file per mode, so each drawing goes in as pixmaps: the small one for
// 16 pixels, the large one for the tray's 22 and 24 and for 32.
QIcon fromDrawings(const QString& small, const QString& large) {
    QIcon icon;
    icon.addPixmap(render(small, 16));
    for (int size : {22, 24, 32, 48})
        icon.addPixmap(render(large, size));
    return icon;
}
} // namespace

QIcon TwoSizes(const QString& name) {
    // Drawn once per run: the same picture keeps its icon, and with it its tray handle.
    static std::map<QString, QIcon> drawn;
    auto it = drawn.find(name);
    if (it == drawn.end()) {
        const QString base = QStringLiteral(":/icons/") + name;
        it = drawn
                 .emplace(name, fromDrawings(base + QStringLiteral("16.svg"),
                                             base + QStringLiteral("32.svg")))
                 .first;
    }
    return it->second;
}

QIcon Wristwatch() {
    return TwoSizes(QStringLiteral("watch"));
}

QIcon Loading() {
    return fromDrawings(QStringLiteral(":/icons/loading.svg"),
                        QStringLiteral(":/icons/loading.svg"));
}

} // namespace sq::pictures
