// The popup menu exported as a DBusMenu (com.canonical.dbusmenu), for hosts that draw an item's
// menu themselves. Its entries are read from the QMenu itself each time a host asks, so what the
// host shows is what the popup menu holds: entries, order, separator, enabled and visible states.
#pragma once

#include "platform/sni/types.h"

#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

namespace sq::sni {

class MenuAdaptor;

// The call's context is the object's, not its adaptor's: errors are answered from here.
class DBusMenu : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    // run: what choosing an entry does; it is called from the event loop, after the host's call
    // has its answer.
    DBusMenu(QMenu* menu, std::function<void(QAction*)> run, QObject* parent = nullptr);
    ~DBusMenu() override;

    // The protocol's calls (MenuAdaptor forwards them).
    uint layout(int parentId, int depth, const QStringList& names, MenuLayout& out);
    MenuItemList groupProperties(const QList<int>& ids, const QStringList& names);
    QDBusVariant propertyOf(int id, const QString& name);
    // False for an id the menu does not have.
    bool activate(int id, const QString& eventId);
    // A host is about to show the menu (its AboutToShow of the root, or the root's "opened").
    void opening();
    uint revision() const { return revision_; }
    // Answers the call being served with an error (an id or property the menu does not have).
    void refuse(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* actionOf(int id) const;
    int idOf(QAction* action);
    QVariantMap propertiesOf(int id, const QStringList& names);
    MenuLayout layoutOf(int id, int depth, const QStringList& names);
    // Changes of many entries at once (a Save) reach the host as one update.
    void changed(QAction* action);
    void tellChanges();

    QPointer<QMenu> menu_;
    std::function<void(QAction*)> run_;
    MenuAdaptor* adaptor_ = nullptr;
    QHash<QAction*, int> ids_;
    int nextId_ = 1;
    uint revision_ = 1;
    QList<QPointer<QAction>> changed_;
    bool telling_ = false;
};

} // namespace sq::sni
