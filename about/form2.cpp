/*
 * Keeps a frameless window over the whole screen until its button hands back to the About window.
 * ShowForm2 calls Form_Load once on a new window before showing it; later resize and state events
 * go through Form_Resize to coverScreen.
 */
#include "about/form2.h"

#include "about/about.h"
#include "about/form1.h"
#include "platform/platform.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace sq {

namespace {
constexpr Qt::WindowStates kCovering = Qt::WindowMaximized | Qt::WindowFullScreen;
}

Form2::Form2() {
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui.Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

void Form2::Form_Load() {
    platform().setBusy(true);
    const QSize screen = platform().screenSize();
    const QSize picture = ui.Image1->size();
    // The result is cut toward zero: a screen 1024 wide and a picture 301 wide give 512 - 150.5 =
    // 361.5, so x is 361.
    ui.Image1->move(static_cast<int>(screen.width() / 2.0 - picture.width() / 2.0),
                    static_cast<int>(screen.height() / 2.0 - picture.height() / 2.0));
    ui.Command1->move(static_cast<int>(screen.width() / 2.0 - ui.Command1->width() / 2.0),
                      static_cast<int>(screen.height() / 2.0 + picture.height() / 2.0));
    setGeometry(QRect(QPoint(0, 0), screen));
    coverScreen();
    platform().setBusy(false);
}

// Maximized alone leaves the desktop's panels showing on Linux; full screen as well covers them.
void Form2::coverScreen() {
    setWindowState(windowState() | kCovering);
}

void Form2::Form_Resize() {
    // Both bits must be set; this test also ends the loop when coverScreen's own state change
    // arrives here.
    if ((windowState() & kCovering) != kCovering)
        coverScreen();
}

void Form2::Command1_Click() {
    platform().setBusy(true);
    // An About window closed but not yet deleted counts as not open, so ShowAbout builds a new
    // one.
    if (Form1* about = OpenForm1()) {
        about->show();
        about->raise();
        about->activateWindow();
    } else {
        ShowAbout();
    }
    platform().setBusy(false);
    close();
}

void Form2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form2::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

// It is to cover the screen whatever happens to it: a move puts it back at the top left.
void Form2::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (pos() != QPoint(0, 0))
        move(0, 0);
}

void Form2::closeEvent(QCloseEvent* event) {
    // Deletion comes later, so OpenForm2 relies on this flag to return null meanwhile.
    closed_ = true;
    event->accept();
}

void Form2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ui.Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace sq
