#include "app/pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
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

// Below this side the small drawing is used, drawn for 16 pixels; from it on, the large one.
constexpr int kLargeFrom = 20;

// The two drawings drawn at whatever size is asked (a tray 46 pixels high, a 64-pixel
// StatusNotifierItem picture), so no size is a larger or smaller one scaled and blurred. The
// sizes drawn are kept, a few: a tray paints its icon at one size again and again, and a blink
// hands the StatusNotifierItem its six sizes each second.
class TwoDrawings : public QIconEngine {
public:
    TwoDrawings(QString small, QString large)
        : small_(std::move(small)), large_(std::move(large)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        auto it = drawn_.find(side);
        if (it == drawn_.end()) {
            if (drawn_.size() >= kKept)
                drawn_.clear();
            it = drawn_.emplace(side, render(side < kLargeFrom ? small_ : large_, side)).first;
        }
        if (mode == QIcon::Normal || mode == QIcon::Active)
            return it->second;
        QStyleOption option;
        return QApplication::style()->generatedIconPixmap(mode, it->second, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap drawn = pixmap(rect.size(), mode, state);
        QRect target(QPoint(0, 0), drawn.size());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : {16, 22, 24, 32, 48, 64})
            sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine* clone() const override { return new TwoDrawings(small_, large_); }
    QString key() const override { return QStringLiteral("snapquit-two-drawings"); }

private:
    static constexpr size_t kKept = 8;
    QString small_, large_;
    std::map<int, QPixmap> drawn_;
};

QIcon fromDrawings(const QString& small, const QString& large) {
    return QIcon(new TwoDrawings(small, large));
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
