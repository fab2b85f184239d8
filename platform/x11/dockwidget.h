// The icon as a small window docked in an XEmbed tray: paints the picture at whatever size the
// tray gives it and turns the mouse buttons into the classic tray notifications.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <cstdint>

namespace sq::x11 {

// Where an icon's notifications go, as the record named it.
struct NotifyTarget {
    uint32_t hWnd = 0;
    uint32_t uID = 0;
    uint32_t message = 0;
    bool enabled = false; // NIF_MESSAGE was given
};

// Sends (message, uID, mouseMessage) to the target's window, when it asked for notifications.
void Notify(const NotifyTarget& target, uint32_t mouseMessage);

class DockWidget : public QWidget, public QAbstractNativeEventFilter {
public:
    // translucent: the tray offered a 32-bit visual, so the window can be see-through.
    explicit DockWidget(bool translucent);
    ~DockWidget() override;

    void setTarget(const NotifyTarget& target) { target_ = target; }
    void setIcon(const QIcon& icon);
    void setTip(const QString& tip);
    // Makes the window and asks the tray manager owner to embed it.
    void dock(uint32_t owner);

protected:
    // Qt passes no reparent events to the widget: they are heard application-wide.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Once the tray has taken the window in.
    void showInTray();
    void paintBackground(class QPainter& painter);
    // Asks for a square as high (or as wide) as the tray made the window.
    void followTraySize(const QSize& given);

    NotifyTarget target_;
    QIcon icon_;
    QString tip_;
    bool translucent_ = false;
    uint32_t window_ = 0; // set once docking begins
    int side_;            // the square asked of the tray
    QImage background_;
};

} // namespace sq::x11
