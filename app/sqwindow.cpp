/*
 * Greets a new or upgraded user with one window whose texts come from a fixed table. showSQwindow
 * looks the kind up, ends the program if it is unknown, creates the window or reuses the open one,
 * then fills in the texts and shows it. The constructor does the work common to all kinds and
 * starts the timer that blinks the mark. Closing the window also deletes it, and the shared
 * guarded pointer then turns null. The logo comes from the task bar menu object, which must
 * therefore exist first.
 */
#include "app/sqwindow.h"

#include "app/accessible.h"
#include "app/fittexts.h"
#include "app/pictures.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/reporterror.h"
#include "config/contexthelp.h"
#include "platform/platform.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace sq {

namespace {

// Guarded, because Qt destroys the window after it closes: a plain pointer would dangle, while
// this one goes null and lets the next showSQwindow build a fresh window.
QPointer<SQwindow>& openWindow() {
    static QPointer<SQwindow> w;
    return w;
}

struct Welcome {
    const char* kind;
    const char* caption;
    const char* subtitle;
    const char* message;
};

const Welcome kWelcomes[] = {
    {"wel", "Welcome!", "",
     "Welcome to Snapquit!  Snapquit will now place an icon on your task bar (next to your "
     "clock).  If you double-click on it, your computer will shut down.  If you right-click on "
     "it, a pop-up menu will appear.  It is recommended that you have a look at the help file "
     "(right-click on the icon and choose 'Help') for information concerning the use of "
     "Snapquit. All users should take note of the new help feature.  Notice the question mark "
     "button at the top, right of this window.  Click on it, and then an object in this Snapquit "
     "window for an example.  Then, be sure to check out the Configure window.  From the 'Popup "
     "Menu' tab, you can add your own programs to the Snapquit menu."},
    {"4", "Upgraded!", "- upgraded from version 3 or 4 to 5.10 -",
     "Thank you for continuing to use Snapquit!  If you are reading this message, you have most "
     "likely installed your Snapquit Upgrade correctly.  Snapquit will now add the icon to your "
     "task bar.  Right-click on it and check out some of the new features!  But, it is "
     "recommended that you have a look at the help file (right-click on the icon and choose "
     "'Help') for information about new features first.  All users should take note of the new "
     "help feature.  Notice the question mark button at the top, right of this window.  Click on "
     "it, and then an object in this Snapquit window for an example."},
    {"5b", "Upgraded!", "- upgraded from a Beta version to 5.10 -",
     "Thanks for your continued support concerning Snapquit!  If you are reading this message, "
     "you have most likely installed your Snapquit Upgrade correctly.  Snapquit will now add the "
     "icon to your task bar.  Right-click on it and check out some of the new features!  But, it "
     "is recommended that you have a look at the help file (right-click on the icon and choose "
     "'Help') for information about new features first.  All users should take note of the new "
     "help feature.  Notice the question mark button at the top, right of this window.  Click on "
     "it, and then an object in this Snapquit window for an example."},
};

} // namespace

SQwindow::SQwindow() {
    platform().setBusy(true);
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(pictures::TwoSizes(QStringLiteral("handshake")));
    // A placeholder: showSQwindow overwrites it before it shows the window.
    ui.message->setText(QStringLiteral("You should not see this message.  Please contact ") +
                        SupportAddress());
    ui.Image1->setPixmap(taskBarMenu().SQpic);
    connect(ui.Command1, &QPushButton::clicked, this, &SQwindow::Command1_Click);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &SQwindow::Timer1_Timer);
    Timer1.start();
    // The "?" the welcome text points at, and Shift+F1: a click then opens topic 500.
    setProperty("helpContext", 500);
    InstallContextHelp(this);
    MakeAccessible(this);
    // Has to come before the centring below, which reads the height that this call may enlarge.
    makeRoomForHelpButton();
    FitToTextsWhenShown(this);
    PlaceInMiddle(*this);
    platform().setBusy(false);
}

// Without a "?" in the title bar the window carries its own above the logo, in a strip of its
// own, and the red mark moves down with the rest so that it points up at that button.
void SQwindow::makeRoomForHelpButton() {
    QAbstractButton* button = ContextHelpButton(this);
    if (!button)
        return;
    constexpr int kStrip = kContextHelpButtonSize + 10;
    constexpr int kTop = 2;
    // Direct children are enough: widgets nested in them move along with their parent and would
    // otherwise drop by the strip twice.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != button)
            w->move(w->x(), w->y() + kStrip);
    // The window grows by the same strip, so the lowest widgets keep their distance from the
    // bottom edge.
    setFixedSize(width(), height() + kStrip);
    // QRect::center() rounds down for an even width, and the + 1 makes up for it: a 20-pixel mark
    // at x = 10 has its centre at 19, so a 20-pixel button lands at 19 - 10 + 1 = 10, exactly over
    // it. The button is placed before the mark, whose new top is read from the button's geometry.
    button->move(ui.Label1->geometry().center().x() - button->width() / 2 + 1, kTop);
    // The glyph sits a few pixels below the top of its label: the whole mark then shows between
    // the button and the logo.
    ui.Label1->move(ui.Label1->x(), button->geometry().bottom() - 2);
}

void SQwindow::Command1_Click() {
    // With WA_DeleteOnClose this also schedules the deletion, which happens later from the event
    // loop, so the handlers that lead here can still return through the object.
    close();
}

void SQwindow::keyPressEvent(QKeyEvent* event) {
    // No modifier is tested here, unlike for Esc below: the keypad's Enter arrives with
    // KeypadModifier set and would fail such a test.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1_Click();
        return;
    }
    // Esc closes it as it closes a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SQwindow::Timer1_Timer() {
    // Flips once per 1000 ms tick, so a full blink, off and on again, takes two seconds.
    ui.Label1->setVisible(!ui.Label1->isVisible());
}

void showSQwindow(const QString& kind) {
    const Welcome* chosen = nullptr;
    // The kind must match exactly, case included: "WEL" finds nothing and ends in the error below.
    for (const Welcome& w : kWelcomes)
        if (kind == QLatin1String(w.kind)) {
            chosen = &w;
            break;
        }
    if (!chosen) {
        ReportError(QStringLiteral("405"),
                    WithContact(QStringLiteral("Snapquit could not read a required variable.  "
                                               "For more information, ")),
                    QStringLiteral("showSQwindow[") + kind + ']', QStringLiteral("x"));
        // EndProgram does not return, so chosen is not null from here on.
        EndProgram();
    }
    if (!openWindow())
        openWindow() = new SQwindow;
    SQwindow* w = openWindow();
    w->setWindowTitle(QString::fromUtf8(chosen->caption));
    w->ui.message->setText(QString::fromUtf8(chosen->message));
    // Set even when the subtitle is empty, so that a reused window loses the one an earlier kind
    // left there.
    w->ui.msg2->setText(QString::fromUtf8(chosen->subtitle));
    w->show();
}

SQwindow* OpenSQwindow() {
    return openWindow();
}

} // namespace sq
