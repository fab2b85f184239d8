#include "platform/x11/dockwidget.h"

#include "platform/handles.h"
#include "platform/platform.h"
#include "platform/x11/xembed.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace sq::x11 {

namespace {

// Trays size their icons from the window's minimum size: without one trayer gives one pixel.
constexpr int MinimumSide = 22;
// The smallest side a tray is followed to (trayer 16 pixels high gives 14).
constexpr int SmallestSide = 12;

enum class Click { Down = 0, Up = 1, Double = 2 };

// 0 for buttons the tray does not report.
uint32_t MouseMessage(Qt::MouseButton button, Click click) {
    uint32_t first = 0;
    switch (button) {
    case Qt::LeftButton:
        first = WM::LButtonDown;
        break;
    case Qt::RightButton:
        first = WM::RButtonDown;
        break;
    case Qt::MiddleButton:
        first = WM::MButtonDown;
        break;
    default:
        return 0;
    }
    return first + static_cast<uint32_t>(click);
}

} // namespace

void Notify(const NotifyTarget& target, uint32_t mouseMessage) {
    if (target.enabled && mouseMessage != 0)
        SendToWindow(target.hWnd, target.message, target.uID, mouseMessage);
}

DockWidget::DockWidget(bool translucent)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      translucent_(translucent), side_(MinimumSide) {
    setObjectName(QStringLiteral("TrayIcon"));
    if (translucent_)
        setAttribute(Qt::WA_TranslucentBackground);
    // The icon's window is never active, and its tip must show all the same.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setMinimumSize(MinimumSide, MinimumSide);
    resize(MinimumSide, MinimumSide);
}

void DockWidget::setIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void DockWidget::setTip(const QString& tip) {
    // Every change of the icon hands the tip again (a blink each second while a command is
    // armed); renaming the window to the same name would still wake the program twice.
    if (tip == tip_)
        return;
    tip_ = tip;
    setToolTip(tip);
    setAccessibleName(tip);
    if (testAttribute(Qt::WA_WState_Created))
        SetWindowName(static_cast<uint32_t>(winId()), tip);
}

DockWidget::~DockWidget() {
    if (window_)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void DockWidget::dock(uint32_t owner) {
    const auto window = static_cast<uint32_t>(winId());
    window_ = window;
    QCoreApplication::instance()->installNativeEventFilter(this);
    if (!translucent_)
        SetParentRelative(window);
    // The tray's background can only be read once the tray shows the window.
    windowHandle()->installEventFilter(this);
    // Not mapped yet: mapped before the tray reparents it, the reparent unmaps it behind the
    // tray's back and trayer gives it a width of one pixel; mapped by the tray itself, Qt's own
    // show finds it mapped already and complains.
    SetXEmbedInfo(window, false);
    SetWindowName(window, tip_);
    RequestDock(owner, window);
}

void DockWidget::showInTray() {
    show();
    // Now the tray may map it, and gives it room.
    SetXEmbedInfo(window_, true);
    // A tray that paints its panel late (a loaded machine) showed nothing behind the window
    // yet at the first read, and tells the window nothing when it paints: read it again a few
    // times over the first seconds.
    if (!translucent_)
        for (int ms = 500; ms <= 16000; ms *= 2)
            QTimer::singleShot(ms, this, [this] {
                background_ = QImage();
                update();
            });
}

bool DockWidget::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    switch (ReparentOf(eventType, message, window_)) {
    case Reparent::IntoTray:
        // At once: Qt maps the window itself on the tray's XEMBED_EMBEDDED_NOTIFY, which comes
        // next, and a show after that finds it mapped.
        showInTray();
        break;
    case Reparent::ToRoot:
        // The tray died and the server handed the window back: keep it off the desktop.
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
        break;
    case Reparent::None:
        break;
    }
    return false;
}

bool DockWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && !translucent_ &&
        background_.isNull())
        update();
    return QWidget::eventFilter(watched, event);
}

void DockWidget::resizeEvent(QResizeEvent* event) {
    background_ = QImage();
    QWidget::resizeEvent(event);
    followTraySize(event->size());
}

// Trays fix one side of an icon, the panel's height (trayer: 14 to 46 pixels, as tall as it is),
// and take the other from the size the icon asks for; left at 22 x 22, the picture stays 22
// pixels in a tall panel, squeezed in a short one. The side the tray changed is the one it fixes.
void DockWidget::followTraySize(const QSize& given) {
    const int side = given.height() != side_ ? given.height() : given.width();
    // Before the tray has laid the icon out it may be a pixel or two: no panel is that small.
    if (side < SmallestSide || side == side_ || !window_)
        return;
    side_ = side;
    setMinimumSize(side, side);
    resize(side, side);
}

void DockWidget::paintBackground(QPainter& painter) {
    if (translucent_) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // Without a see-through visual, copy what the tray shows behind us.
    if (background_.isNull())
        background_ = GrabBackground(static_cast<uint32_t>(winId()));
    if (background_.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(QRect(QPoint(0, 0), size()), background_);
}

void DockWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackground(painter);
    const int side = std::min(width(), height());
    if (icon_.isNull() || side <= 0)
        return;
    const QPixmap pixmap = icon_.pixmap(QSize(side, side), devicePixelRatioF());
    if (pixmap.isNull())
        return;
    // Fill the space the tray gave, larger or smaller than the picture, keeping its shape.
    QRect target(QPoint(0, 0),
                 pixmap.deviceIndependentSize().toSize().scaled(side, side, Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap);
}

// The target is copied first: a notification may remove this icon.
void DockWidget::mousePressEvent(QMouseEvent* event) {
    const NotifyTarget target = target_;
    Notify(target, MouseMessage(event->button(), Click::Down));
}

void DockWidget::mouseReleaseEvent(QMouseEvent* event) {
    const NotifyTarget target = target_;
    Notify(target, MouseMessage(event->button(), Click::Up));
}

// Qt delivers this in place of the second press: press, release, double click, release.
void DockWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const NotifyTarget target = target_;
    Notify(target, MouseMessage(event->button(), Click::Double));
}

} // namespace sq::x11
