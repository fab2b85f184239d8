#include "platform/sni/itemadaptor.h"

#include "platform/sni/item.h"

namespace sq::sni {

ItemAdaptor::ItemAdaptor(Item* item) : QDBusAbstractAdaptor(item), item_(item) {
    setAutoRelaySignals(false);
}

// Offered by name, the pictures are not sent again: a name is enough for the host.
IconPixmapList ItemAdaptor::iconPixmap() const {
    return item_->iconName().isEmpty() ? item_->pixmaps() : IconPixmapList();
}

QString ItemAdaptor::iconName() const {
    return item_->iconName();
}

QString ItemAdaptor::iconThemePath() const {
    return item_->iconName().isEmpty() ? QString() : item_->iconThemePath();
}

ToolTip ItemAdaptor::toolTip() const {
    ToolTip tip;
    tip.title = item_->tip();
    tip.description = item_->status();
    return tip;
}

void ItemAdaptor::Activate(int, int) {
    item_->click(Button::Left);
}

void ItemAdaptor::SecondaryActivate(int, int) {
    item_->click(Button::Middle);
}

void ItemAdaptor::ContextMenu(int, int) {
    item_->click(Button::Right);
}

void ItemAdaptor::ProvideXdgActivationToken(const QString& token) {
    item_->provideToken(token);
}

void ItemAdaptor::XAyatanaSecondaryActivate(uint) {
    item_->click(Button::Middle);
}

// The icon has no use for the wheel.
void ItemAdaptor::Scroll(int, const QString&) {}

QDBusObjectPath MenuItemAdaptor::menu() const {
    return QDBusObjectPath(Item::kMenuPath);
}

} // namespace sq::sni
