// sqiconrender: draws the program's SVG icon as the hicolor theme's PNG sizes at build time, with
// the same renderer that draws it in the tray, so no other SVG tool is needed to build.
//   sqiconrender ICON.svg OUTDIR SIZE...   writes OUTDIR/<SIZE>x<SIZE>/apps/snapquit.png
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool renderOne(QSvgRenderer& svg, const QString& outDir, int size) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "sqiconrender: cannot make %s\n", qPrintable(folder));
        return false;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        svg.render(&painter, QRectF(0, 0, size, size));
    }
    const QString file = folder + QStringLiteral("/snapquit.png");
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "sqiconrender: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "Usage: sqiconrender ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "sqiconrender: %s is not a readable SVG picture\n", argv[1]);
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "sqiconrender: not a size: %s\n", argv[i]);
            return 2;
        }
        if (!renderOne(svg, outDir, size))
            return 1;
    }
    return 0;
}
