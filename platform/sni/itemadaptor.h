// org.kde.StatusNotifierItem on the bus, forwarding to Item. Every method answers at once: what
// a click starts runs from the event loop afterwards.
#pragma once

#include "platform/sni/types.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

namespace sq::sni {

class Item;

class ItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(sq::sni::IconPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(sq::sni::IconPixmapList OverlayIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(sq::sni::IconPixmapList AttentionIconPixmap READ noPixmap)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(sq::sni::ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
public:
    explicit ItemAdaptor(Item* item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("snapquit"); }
    QString title() const { return QStringLiteral("Snapquit"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString noName() const { return {}; }
    IconPixmapList noPixmap() const { return {}; }
    IconPixmapList iconPixmap() const;
    QString iconName() const;
    QString iconThemePath() const;
    ToolTip toolTip() const;
    // Hosts then send Activate for a left click, and the popup menu is the right click's.
    bool itemIsMenu() const { return false; }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);
    void ProvideXdgActivationToken(const QString& token);
    // The Ayatana name of the middle click (GNOME Shell's extension tries it first).
    void XAyatanaSecondaryActivate(uint timestamp);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

protected:
    Item* item_;
};

// The same with the Menu property: only an item whose menu is offered has one, so hosts ask
// the others for ContextMenu on a right click.
class MenuItemAdaptor : public ItemAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    using ItemAdaptor::ItemAdaptor;
    QDBusObjectPath menu() const;
};

} // namespace sq::sni
