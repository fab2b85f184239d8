/*
 * Converts tray data between C++ and D-Bus. IconPixmaps renders an icon into one square picture
 * per side in kIconSides, with pixels as big-endian ARGB32, and ImageOf reverses that for a single
 * picture. The stream operators write and read each protocol structure, and RegisterTypes hands
 * them to QtDBus, so it has to run before any of these types is sent or received. Each operator
 * pair must keep the same field order, because that order is the D-Bus signature.
 */
#include "platform/sni/types.h"

#include <QDBusMetaType>
#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace sq::sni {

const QList<int> kIconSides = {16, 22, 24, 32, 48, 64};

void RegisterTypes() {
    // The static initialiser runs the lambda on the first call only; later calls find it set and
    // do nothing.
    static const bool registered = [] {
        qDBusRegisterMetaType<IconPixmap>();
        qDBusRegisterMetaType<IconPixmapList>();
        qDBusRegisterMetaType<ToolTip>();
        qDBusRegisterMetaType<MenuLayout>();
        qDBusRegisterMetaType<MenuItem>();
        qDBusRegisterMetaType<MenuItemList>();
        qDBusRegisterMetaType<MenuItemKeys>();
        qDBusRegisterMetaType<MenuItemKeysList>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<MenuEventList>();
        // Slots and signals name the lists by these names: QtDBus looks them up so.
        qRegisterMetaType<IconPixmapList>("sq::sni::IconPixmapList");
        qRegisterMetaType<MenuItemList>("sq::sni::MenuItemList");
        qRegisterMetaType<MenuItemKeysList>("sq::sni::MenuItemKeysList");
        qRegisterMetaType<MenuEventList>("sq::sni::MenuEventList");
        return true;
    }();
    (void)registered;
}

namespace {

// Exactly side x side: icons that lack the size give a smaller picture, centred.
QImage Square(const QIcon& icon, int side) {
    QImage out(side, side, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels. Clearing it makes the margins transparent, and the
    // whole picture too when the icon yields no pixmap.
    out.fill(Qt::transparent);
    const QPixmap pixmap = icon.pixmap(QSize(side, side));
    if (pixmap.isNull())
        return out;
    QImage picture = pixmap.toImage();
    // Scales up as well as down, keeping the proportions: a 32x20 picture for side 48 becomes
    // 48x30 and is then drawn at (0, 9), leaving 9 clear rows above and below.
    if (picture.size() != out.size())
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    return out;
}

} // namespace

IconPixmapList IconPixmaps(const QIcon& icon) {
    IconPixmapList list;
    // A null icon gives an empty list rather than a set of fully transparent pictures.
    if (icon.isNull())
        return list;
    for (int side : kIconSides) {
        const QImage image = Square(icon, side);
        IconPixmap p;
        p.width = side;
        p.height = side;
        // Four bytes per pixel with no row padding, so side 22 takes 22 * 22 * 4 = 1936 bytes. The
        // pointer out runs on from row to row and relies on that.
        p.bytes.resize(static_cast<qsizetype>(side) * side * 4);
        char* out = p.bytes.data();
        for (int y = 0; y < side; ++y) {
            // Format_ARGB32 keeps each pixel as one 32-bit value in the machine's own byte order.
            // Written big-endian, opaque 0xFF112233 becomes the bytes FF 11 22 33 on every
            // platform.
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < side; ++x, out += 4)
                qToBigEndian<quint32>(line[x], out);
        }
        list.append(p);
    }
    return list;
}

// Gives a null image when a side is not positive or the byte count does not match the size, so the
// loop below never reads past the bytes. The size is multiplied as qsizetype because the product
// could overflow an int.
QImage ImageOf(const IconPixmap& pixmap) {
    if (pixmap.width <= 0 || pixmap.height <= 0 ||
        pixmap.bytes.size() != static_cast<qsizetype>(pixmap.width) * pixmap.height * 4)
        return {};
    QImage image(pixmap.width, pixmap.height, QImage::Format_ARGB32);
    const char* in = pixmap.bytes.constData();
    for (int y = 0; y < pixmap.height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < pixmap.width; ++x, in += 4)
            line[x] = qFromBigEndian<quint32>(in);
    }
    return image;
}

QDBusArgument& operator<<(QDBusArgument& arg, const IconPixmap& v) {
    arg.beginStructure();
    arg << v.width << v.height << v.bytes;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, IconPixmap& v) {
    arg.beginStructure();
    arg >> v.width >> v.height >> v.bytes;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const ToolTip& v) {
    arg.beginStructure();
    arg << v.iconName << v.iconPixmap << v.title << v.description;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, ToolTip& v) {
    arg.beginStructure();
    arg >> v.iconName >> v.iconPixmap >> v.title >> v.description;
    arg.endStructure();
    return arg;
}

// Children travel as variants because a D-Bus signature cannot refer to itself: each variant wraps
// another (ia{sv}av).
QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& v) {
    arg.beginStructure();
    arg << v.id << v.properties;
    // The element type is named up front so that an item without children still sends a correctly
    // typed empty array, av.
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    for (const QDBusVariant& child : v.children)
        arg << child;
    arg.endArray();
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& v) {
    arg.beginStructure();
    arg >> v.id >> v.properties;
    // Children are appended below, so anything already in v has to go first or a reused object
    // would keep its old entries.
    v.children.clear();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        v.children.append(child);
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuItem& v) {
    arg.beginStructure();
    arg << v.id << v.properties;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItem& v) {
    arg.beginStructure();
    arg >> v.id >> v.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemKeys& v) {
    arg.beginStructure();
    arg << v.id << v.names;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemKeys& v) {
    arg.beginStructure();
    arg >> v.id >> v.names;
    arg.endStructure();
    return arg;
}

// The signature is (isvu): id is signed and timestamp unsigned, so swapping the two would change
// what is sent.
QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& v) {
    arg.beginStructure();
    arg << v.id << v.eventId << v.data << v.timestamp;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& v) {
    arg.beginStructure();
    arg >> v.id >> v.eventId >> v.data >> v.timestamp;
    arg.endStructure();
    return arg;
}

} // namespace sq::sni
