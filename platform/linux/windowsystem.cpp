#include "platform/linux/windowsystem.h"

#include <QEvent>
#include <QGuiApplication>

namespace sq {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

// The events that come only from the compositor's input to one of our surfaces; an Enter may be
// made up by Qt itself when a window shows, so it does not count. A key that is a shortcut (a
// mnemonic) arrives as ShortcutOverride alone.
class InputWatcher : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            seen = true;
            QCoreApplication::instance()->removeEventFilter(this);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

InputWatcher*& watcher() {
    static InputWatcher* w = nullptr;
    return w;
}

} // namespace

void WatchForInput() {
    if (watcher() || !qGuiApp || !OnWayland())
        return;
    watcher() = new InputWatcher;
    watcher()->setParent(qGuiApp);
    qGuiApp->installEventFilter(watcher());
}

bool HadInput() {
    return watcher() && watcher()->seen;
}

} // namespace sq
