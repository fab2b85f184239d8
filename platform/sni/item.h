// One icon as a StatusNotifierItem: its own bus connection, the item object and, when the menu is
// offered, the DBusMenu beside it, registered with the watcher. Destroying it takes the item
// off the bus, which hosts see as the icon leaving.
#pragma once

#include "platform/sni/clicks.h"
#include "platform/sni/hostkind.h"
#include "platform/sni/iconfiles.h"
#include "platform/sni/types.h"

#include <QDBusConnection>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;

namespace sq::sni {

class DBusMenu;
class ItemAdaptor;

// The popup menu hosts may draw, and what choosing one of its entries does. No menu: not offered.
struct TrayMenu {
    QPointer<QMenu> menu;
    std::function<void(QAction*)> run;
    bool offered() const { return menu && run; }
};

class Item : public QObject {
    Q_OBJECT
public:
    static const QString kItemPath;
    static const QString kMenuPath;

    // notify gets the mouse message of each click, from the event loop after the host's call
    // has its answer; nothing for a click that comes while it runs, or faster than a person
    // clicks.
    // A GNOME Shell host always gets a Menu (empty when none is offered): it shows no icon
    // for an item without one.
    Item(std::function<void(uint32_t)> notify, const TrayMenu& menu,
         HostKind host = HostKind::Other, Clicks::Clock clock = Clicks::SteadyMilliseconds);
    ~Item() override;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    void setIcon(const QIcon& icon);
    void setTip(const QString& tip);
    // A line the host may show under the tip (an armed command); "" for none.
    void setStatus(const QString& status);
    // Puts the item on the bus and asks the watcher to take it; again after the watcher came
    // back. False when no session bus can be had.
    bool publish();
    // Takes the item off the bus at once; the object itself may go later.
    void withdraw();

    // The bus name hosts know the item by; empty before publish.
    QString service() const;
    // The popup menu is what hosts draw (not merely an empty Menu for GNOME Shell).
    bool menuOffered() const { return menuOffered_; }
    bool hasMenu() const { return menu_ != nullptr; }
    const IconPixmapList& pixmaps() const { return pixmaps_; }
    // Where the pictures are offered by name (GNOME Shell, Plasma): the name and its folder;
    // the pictures themselves are then not offered. Empty: offered as pictures.
    const QString& iconName() const { return iconName_; }
    QString iconThemePath() const { return files_ ? files_->themePath() : QString(); }
    const QString& tip() const { return tip_; }
    const QString& status() const { return status_; }
    void click(Button button);
    // The host's token for what the next click or menu entry opens or starts.
    void provideToken(const QString& token) { token_ = token; }

private:
    void registerWithWatcher();

    std::function<void(uint32_t)> notify_;
    bool telling_ = false; // notify_ is running: what it opened is still open
    Clicks clicks_;
    HostKind host_;
    bool menuOffered_ = false;
    QString token_;
    QString connectionName_;
    bool connected_ = false;
    ItemAdaptor* adaptor_ = nullptr;
    DBusMenu* menu_ = nullptr;
    IconPixmapList pixmaps_;
    std::unique_ptr<IconFiles> files_;
    QString iconName_;
    QString tip_;
    QString status_;
};

} // namespace sq::sni
