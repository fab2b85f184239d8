#include "platform/sni/dbusmenu.h"

#include "platform/sni/menuadaptor.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>

namespace sq::sni {

namespace {

// The menu's "&" marks the mnemonic, DBusMenu's "_"; "&&" is a plain "&".
QString DBusLabel(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            } else {
                out += u'_';
            }
        } else if (c == u'_') {
            out += QStringLiteral("__");
        } else {
            out += c;
        }
    }
    return out;
}

QVariantMap Only(QVariantMap all, const QStringList& names) {
    if (names.isEmpty())
        return all;
    for (auto it = all.begin(); it != all.end();)
        it = names.contains(it.key()) ? std::next(it) : all.erase(it);
    return all;
}

} // namespace

DBusMenu::DBusMenu(QMenu* menu, std::function<void(QAction*)> run, QObject* parent)
    : QObject(parent), menu_(menu), run_(std::move(run)) {
    RegisterTypes();
    adaptor_ = new MenuAdaptor(this);
    if (menu_)
        menu_->installEventFilter(this);
}

DBusMenu::~DBusMenu() {
    if (menu_)
        menu_->removeEventFilter(this);
}

QAction* DBusMenu::actionOf(int id) const {
    if (!menu_ || id <= 0)
        return nullptr;
    for (QAction* a : menu_->actions())
        if (ids_.value(a) == id)
            return a;
    return nullptr;
}

// Ids are given in the menu's order when first seen and never reused.
int DBusMenu::idOf(QAction* action) {
    auto it = ids_.find(action);
    if (it == ids_.end())
        it = ids_.insert(action, nextId_++);
    return it.value();
}

QVariantMap DBusMenu::propertiesOf(int id, const QStringList& names) {
    QVariantMap p;
    if (id == 0) {
        p.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        return Only(p, names);
    }
    QAction* a = actionOf(id);
    if (!a)
        return p;
    p.insert(QStringLiteral("visible"), a->isVisible());
    if (a->isSeparator()) {
        p.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return Only(p, names);
    }
    p.insert(QStringLiteral("label"), DBusLabel(a->text()));
    p.insert(QStringLiteral("enabled"), a->isEnabled());
    return Only(p, names);
}

MenuLayout DBusMenu::layoutOf(int id, int depth, const QStringList& names) {
    MenuLayout item;
    item.id = id;
    item.properties = propertiesOf(id, names);
    // The menu is one level deep: only the root has children.
    if (id != 0 || depth == 0 || !menu_)
        return item;
    // Any negative depth means "all levels"; counting down from one could overflow.
    const int below = depth < 0 ? -1 : depth - 1;
    for (QAction* a : menu_->actions()) {
        const int child = idOf(a);
        item.children.append(QDBusVariant(QVariant::fromValue(layoutOf(child, below, names))));
    }
    return item;
}

uint DBusMenu::layout(int parentId, int depth, const QStringList& names, MenuLayout& out) {
    if (menu_)
        for (QAction* a : menu_->actions())
            idOf(a);
    out = layoutOf(parentId, depth, names);
    return revision_;
}

MenuItemList DBusMenu::groupProperties(const QList<int>& ids, const QStringList& names) {
    MenuItemList list;
    for (int id : ids) {
        if (id != 0 && !actionOf(id))
            continue;
        list.append({id, propertiesOf(id, names)});
    }
    return list;
}

QDBusVariant DBusMenu::propertyOf(int id, const QString& name) {
    return QDBusVariant(propertiesOf(id, {}).value(name));
}

bool DBusMenu::activate(int id, const QString& eventId) {
    if (id == 0) {
        if (eventId == QLatin1String("opened"))
            opening();
        return true;
    }
    QAction* a = actionOf(id);
    if (!a)
        return false;
    if (eventId != QLatin1String("clicked") || !a->isEnabled() || !a->isVisible() ||
        a->isSeparator())
        return true;
    // After the answer: the entry may open a window with a loop of its own, or end the program.
    QMetaObject::invokeMethod(
        this,
        [this, action = QPointer<QAction>(a)] {
            if (action && run_)
                run_(action);
        },
        Qt::QueuedConnection);
    return true;
}

// The menu's own signal, as if it opened here: the program readies what an entry may need.
// After the answer, so that the host draws the menu first.
void DBusMenu::opening() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (menu_)
                emit menu_->aboutToShow();
        },
        Qt::QueuedConnection);
}

void DBusMenu::refuse(const QString& message) {
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, message);
}

bool DBusMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menu_) {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
            changed(nullptr);
            break;
        case QEvent::ActionChanged:
            changed(static_cast<QActionEvent*>(event)->action());
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenu::changed(QAction* action) {
    if (action && !changed_.contains(action))
        changed_.append(action);
    if (telling_)
        return;
    telling_ = true;
    QMetaObject::invokeMethod(this, &DBusMenu::tellChanges, Qt::QueuedConnection);
}

void DBusMenu::tellChanges() {
    telling_ = false;
    MenuItemList updated;
    for (const QPointer<QAction>& a : changed_)
        if (a && ids_.contains(a))
            updated.append({ids_.value(a), propertiesOf(ids_.value(a), {})});
    changed_.clear();
    ++revision_;
    if (!updated.isEmpty())
        emit adaptor_->ItemsPropertiesUpdated(updated, {});
    // Hosts that cache the layout fetch it again; visibility changes reach every host so.
    emit adaptor_->LayoutUpdated(revision_, 0);
}

} // namespace sq::sni
