// LinuxPlatform: the popup menu the program shows itself.
#include "platform/linux/linuxplatform.h"
#include "platform/linux/windowsystem.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace sq {

namespace {

// Under Wayland a menu is a popup only when it hangs on a surface of ours, the active window,
// and the program has had the user's input (Qt asks for the grab with it). Without them Qt
// would map the menu as a window of its own: better none.
QWidget* PopupParent() {
    if (!HadInput())
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() && active->windowHandle() ? active : nullptr;
}

QAction* PopupOnWayland(QMenu& menu) {
    QWidget* parent = PopupParent();
    if (!parent)
        return nullptr;
    menu.winId();
    QWindow* window = menu.windowHandle();
    if (!window)
        return nullptr;
    window->setTransientParent(parent->windowHandle());
    // The pointer is known only while it is over our own window; else the menu opens over the
    // middle of the window it belongs to.
    const QPoint at = parent->underMouse() ? QCursor::pos() : parent->geometry().center();
    QAction* chosen = menu.exec(at);
    window->setTransientParent(nullptr);
    return chosen;
}

} // namespace

QAction* LinuxPlatform::popupMenu(QMenu& menu) {
    if (OnWayland())
        return PopupOnWayland(menu);
    return menu.exec(QCursor::pos());
}

} // namespace sq
