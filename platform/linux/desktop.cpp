// LinuxPlatform: the clock, the screen, the pointer, the bell, window stacking and decoration,
// and what the X connection must know before it opens.
#include "platform/linux/linuxplatform.h"
#include "platform/linux/windowsystem.h"

#include "platform/x11/windowstate.h"
#include "platform/x11/wm.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTime>
#include <QWidget>

namespace sq {

void PrepareApplication() {
    // While a command is armed the tray icon repaints once a second. Through shared memory Qt
    // first waits for the X server to be done with the last picture (a round trip, two more
    // wake-ups each time); a picture sent over the socket needs none, and our windows are small.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

double LinuxPlatform::secondsAfterMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::pair<int, int> LinuxPlatform::hourMinute() {
    const QTime now = QTime::currentTime();
    return {now.hour(), now.minute()};
}

QSize LinuxPlatform::screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// The pointer is a state (hourglass or arrow), not a stack: at most one override is ours.
void LinuxPlatform::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Asked of the window manager running now; Wayland compositors draw no "?" at all.
bool LinuxPlatform::titleBarHelpButton() {
    return x11::DrawsContextHelpButton(x11::WindowManagerName());
}

void LinuxPlatform::beep() {
    QApplication::beep();
}

// Wayland lets no program ask to stay on top: the compositor stacks (sway keeps floating
// dialogs above tiled windows). Changing the flag there would only remake the window, which
// loses its focus, so the window stays as it is.
void LinuxPlatform::setTopmost(QWidget* window, bool topmost) {
    if (!window || OnWayland() ||
        window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Changing the flags hides the window: show it again if it was up.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        window->show();
}

// Only a hidden window: a shown one's state belongs to the window manager, and Qt's own
// setWindowState undoes a minimize that Qt still knows of.
void LinuxPlatform::restoreWindow(QWidget* window) {
    if (!window || !window->isWindow() || window->isVisible() || !window->internalWinId())
        return;
    x11::ForgetIconic(static_cast<uint32_t>(window->internalWinId()));
}

// Under Wayland a window's surface and role are made as it is shown: nothing to make early.
void LinuxPlatform::prepareWindow(QWidget* window) {
    if (window && !OnWayland())
        window->winId();
}

} // namespace sq
