// The D-Bus structures of the StatusNotifierItem and DBusMenu protocols, and the picture
// conversion hosts expect.
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace sq::sni {

// (iiay): one picture, ARGB32 with each pixel in network byte order.
struct IconPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using IconPixmapList = QList<IconPixmap>;

// (sa(iiay)ss): the tip as hosts show it.
struct ToolTip {
    QString iconName;
    IconPixmapList iconPixmap;
    QString title;
    QString description;
};

// (ia{sv}av): a menu item, its properties and its children (each a variant of the same).
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<QDBusVariant> children;
};

// (ia{sv}) and (ias): an item's properties, and the names of properties it lost.
struct MenuItem {
    int id = 0;
    QVariantMap properties;
};
using MenuItemList = QList<MenuItem>;
struct MenuItemKeys {
    int id = 0;
    QStringList names;
};
using MenuItemKeysList = QList<MenuItemKeys>;

// (isvu): one event of EventGroup.
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEventList = QList<MenuEvent>;

// Makes the types known to QtDBus; safe to call more than once.
void RegisterTypes();

// The sides hosts draw tray icons at, from a 16-pixel panel to a large one.
extern const QList<int> kIconSides;
// The icon at each side of kIconSides, a picture scaled to fit where it has no such size.
IconPixmapList IconPixmaps(const QIcon& icon);
// The picture IconPixmaps made, back as an image (for tests and checks).
QImage ImageOf(const IconPixmap& pixmap);

QDBusArgument& operator<<(QDBusArgument& arg, const IconPixmap& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, IconPixmap& v);
QDBusArgument& operator<<(QDBusArgument& arg, const ToolTip& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, ToolTip& v);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuLayout& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuLayout& v);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItem& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItem& v);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuItemKeys& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuItemKeys& v);
QDBusArgument& operator<<(QDBusArgument& arg, const MenuEvent& v);
const QDBusArgument& operator>>(const QDBusArgument& arg, MenuEvent& v);

} // namespace sq::sni

Q_DECLARE_METATYPE(sq::sni::IconPixmap)
Q_DECLARE_METATYPE(sq::sni::ToolTip)
Q_DECLARE_METATYPE(sq::sni::MenuLayout)
Q_DECLARE_METATYPE(sq::sni::MenuItem)
Q_DECLARE_METATYPE(sq::sni::MenuItemKeys)
Q_DECLARE_METATYPE(sq::sni::MenuEvent)
