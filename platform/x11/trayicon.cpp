#include "platform/x11/trayicon.h"

#include "platform/handles.h"
#include "platform/x11/xembed.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace sq::x11 {

namespace {

// The fallback tray reports whole gestures only: a right double click cannot be had there.
uint32_t MouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WM::LButtonUp;
    case QSystemTrayIcon::DoubleClick:
        return WM::LButtonDblClk;
    case QSystemTrayIcon::Context:
        return WM::RButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return WM::MButtonUp;
    default:
        return 0;
    }
}

} // namespace

TrayIcon::TrayIcon(const NotifyIconData& nid) {
    target_.hWnd = nid.hWnd;
    target_.uID = nid.uID;
    take(nid);
}

TrayIcon::~TrayIcon() {
    withdraw();
}

void TrayIcon::take(const NotifyIconData& nid) {
    if (nid.uFlags & NIF::Message) {
        target_.message = nid.uCallbackMessage;
        target_.enabled = true;
    }
    if (nid.uFlags & NIF::Icon)
        icon_ = IconFromHandle(nid.hIcon);
    if (nid.uFlags & NIF::Tip)
        tip_ = TipOf(nid);
}

void TrayIcon::modify(const NotifyIconData& nid) {
    take(nid);
    if (dock_) {
        dock_->setTarget(target_);
        if (nid.uFlags & NIF::Icon)
            dock_->setIcon(icon_);
        if (nid.uFlags & NIF::Tip)
            dock_->setTip(tip_);
    }
    if (fallback_) {
        if (nid.uFlags & NIF::Icon)
            fallback_->setIcon(icon_);
        if (nid.uFlags & NIF::Tip)
            fallback_->setToolTip(tip_);
    }
}

void TrayIcon::place(uint32_t owner) {
    withdraw();
    if (owner) {
        // A fresh window per tray: a new manager may offer a different visual.
        dock_ = new DockWidget(TrayOffersArgb(owner));
        dock_->setTarget(target_);
        dock_->setIcon(icon_);
        dock_->setTip(tip_);
        dock_->dock(owner);
    } else if (!HaveX11() || QSystemTrayIcon::isSystemTrayAvailable()) {
        showFallback();
    }
    // Otherwise no tray at all: the icon waits for a manager to announce itself.
}

void TrayIcon::showFallback() {
    fallback_ = new QSystemTrayIcon(icon_, QCoreApplication::instance());
    fallback_->setObjectName(QStringLiteral("TrayIcon"));
    fallback_->setToolTip(tip_);
    QObject::connect(fallback_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Copied first: the notification may remove this icon.
                         const NotifyTarget target = target_;
                         Notify(target, MouseMessage(reason));
                     });
    fallback_->show();
}

// Deferred: withdrawing may be asked from inside the icon's own mouse handler.
void TrayIcon::withdraw() {
    if (dock_) {
        dock_->hide();
        dock_->deleteLater();
        dock_ = nullptr;
    }
    if (fallback_) {
        fallback_->disconnect();
        fallback_->hide();
        fallback_->deleteLater();
        fallback_ = nullptr;
    }
}

} // namespace sq::x11
