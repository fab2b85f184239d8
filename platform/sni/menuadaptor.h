// com.canonical.dbusmenu on the bus, forwarding to DBusMenu. Every call answers at once.
#pragma once

#include "platform/sni/types.h"

#include <QDBusAbstractAdaptor>

namespace sq::sni {

class DBusMenu;

// QtDBus exports the slots, signals and properties under the names and signatures they have here,
// so renaming one or changing its parameters changes the interface hosts call.
class MenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    // The menu becomes the QObject parent and so deletes the adaptor, which keeps menu_ valid for
    // the adaptor's whole life.
    explicit MenuAdaptor(DBusMenu* menu);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    // QtDBus sends the return value as the first reply argument and the non-const reference layout
    // as the second.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   sq::sni::MenuLayout& layout);
    sq::sni::MenuItemList GetGroupProperties(const QList<int>& ids,
                                             const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const sq::sni::MenuEventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    // The list types are written with their full namespace to match the names given in
    // RegisterTypes.
    void ItemsPropertiesUpdated(const sq::sni::MenuItemList& updatedProps,
                                const sq::sni::MenuItemKeysList& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    DBusMenu* menu_;
};

} // namespace sq::sni
