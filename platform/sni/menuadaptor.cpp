/*
 * Turns com.canonical.dbusmenu calls from a host into calls on the DBusMenu that is this adaptor's
 * parent and holds the entries. GetProperty and Event report a failure through refuse(), while
 * EventGroup lists the failing ids in its reply.
 */
#include "platform/sni/menuadaptor.h"

#include "platform/sni/dbusmenu.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>

namespace sq::sni {

MenuAdaptor::MenuAdaptor(DBusMenu* menu) : QDBusAbstractAdaptor(menu), menu_(menu) {
    // Signals of the parent menu are not relayed by name; one reaches the bus only when it is
    // emitted on this adaptor.
    setAutoRelaySignals(false);
}

QString MenuAdaptor::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

uint MenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                            MenuLayout& layout) {
    return menu_->layout(parentId, recursionDepth, propertyNames, layout);
}

MenuItemList MenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                             const QStringList& propertyNames) {
    return menu_->groupProperties(ids, propertyNames);
}

QDBusVariant MenuAdaptor::GetProperty(int id, const QString& name) {
    const QDBusVariant value = menu_->propertyOf(id, name);
    // QtDBus cannot marshal an invalid variant, so the failing path still returns a valid one,
    // holding the int 0.
    if (!value.variant().isValid()) {
        menu_->refuse(QStringLiteral("no property %1 on item %2").arg(name).arg(id));
        return QDBusVariant(QVariant(0));
    }
    return value;
}

void MenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (!menu_->activate(id, eventId))
        menu_->refuse(QStringLiteral("no item %1").arg(id));
}

// A failing event does not stop those after it: with ids 3, 99, 5, if activate() rejects only 99,
// then 5 is still activated and the reply is [99].
QList<int> MenuAdaptor::EventGroup(const MenuEventList& events) {
    QList<int> idErrors;
    for (const MenuEvent& e : events)
        if (!menu_->activate(e.id, e.eventId))
            idErrors.append(e.id);
    return idErrors;
}

// The entries are current whenever a host asks, so nothing needs fetching again.
bool MenuAdaptor::AboutToShow(int id) {
    // Id 0 is the root of the menu, so submenus about to show are not passed on.
    if (id == 0)
        menu_->opening();
    return false;
}

QList<int> MenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    if (ids.contains(0))
        menu_->opening();
    // Both reply lists are empty, whichever ids were asked about.
    idErrors.clear();
    return {};
}

} // namespace sq::sni
