#include "commands/death.h"

#include "app/accessible.h"
#include "app/fittexts.h"
#include "app/forms.h"
#include "app/program.h"
#include "commands/commands.h"
#include "commands/timed.h"
#include "config/form3.h"
#include "platform/platform.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

#include <cmath>

namespace sq {

namespace {

constexpr double kLength = 20;   // seconds counted down
constexpr double kDay = 86400;   // seconds in a day
constexpr int kFirstTickMs = 25; // lets the window appear before the count starts
constexpr int kPassMs = 50;      // one pass of the count per tick: repaints and Cancel between

QPointer<Death>& openWindow() {
    static QPointer<Death> w;
    return w;
}

// The notification's Cancel: the window's own while it is open.
void CancelCountdown() {
    if (openWindow())
        openWindow()->Command1_Click();
    else
        CancelTimedCommand();
}

int timedPosition() {
    return form3().ui.TimeCombo->currentIndex();
}

double roundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction != 0.5)
        return fraction < 0.5 ? below : below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

QString caption(double left) {
    if (left < 1)
        return QStringLiteral("- zero -");
    if (left == 1)
        return QStringLiteral("1 second");
    return QString::number(static_cast<long long>(left)) + QStringLiteral(" seconds");
}

} // namespace

Death::Death() {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    MakeAccessible(this);
    FitToTextsWhenShown(this);
    connect(ui.Command1, &QPushButton::clicked, this, &Death::Command1_Click);
    connect(&Timer1, &QTimer::timeout, this, &Death::Timer1_Timer);
    Form_Load();
}

void Death::Form_Load() {
    platform().setBusy(true);
    PlaceInMiddle(*this);
    const QString phrase = TimedPhrase(timedPosition());
    if (!phrase.isEmpty())
        ui.Message->setText(phrase + QStringLiteral(" in..."));
    Timer1.setInterval(kFirstTickMs);
    Timer1.start();
    platform().setBusy(false);
}

void Death::Timer1_Timer() {
    if (count_ == Count::Done)
        return;
    if (count_ == Count::Waiting) {
        count_ = Count::Running;
        start_ = platform().secondsAfterMidnight();
        elapsed_ = 0;
        Timer1.setInterval(kPassMs);
        const QString phrase = TimedPhrase(timedPosition());
        if (!phrase.isEmpty())
            platform().notify(QStringLiteral("Snapquit"),
                              phrase + QStringLiteral(" in %1 seconds.").arg(kLength),
                              [] { CancelCountdown(); });
    }
    CountPass();
}

// Seconds since the start by the clock, which passes midnight and may be set back.
double Death::elapsed() {
    const double reading = platform().secondsAfterMidnight();
    if (reading < start_) {
        // Midnight has passed; a smaller step back is the clock being set back, and the count
        // holds where it was instead of reading a day gone and running the command at once.
        if (start_ - reading > kDay / 2)
            start_ -= kDay;
        else
            start_ = reading - elapsed_;
    }
    elapsed_ = reading - start_;
    return elapsed_;
}

void Death::CountPass() {
    ui.TimeUp->setText(caption(roundHalfEven(kLength - elapsed())));
    if (elapsed() < kLength)
        return;
    count_ = Count::Done;
    Timer1.stop();
    Timer1.setInterval(0);
    platform().withdrawNotification();
    // A position outside the list runs nothing and leaves "- zero -" showing until Cancel.
    const int code = TimedCommandCode(timedPosition());
    if (!code)
        return;
    RunCommand(code, Prompt::Never);
    // Suspend, hibernate and lock leave the program running: the count is over, and so is the
    // window.
    close();
}

void Death::Command1_Click() {
    Timer1.stop();
    Timer1.setInterval(0);
    CancelTimedCommand();
}

// Command1 is both the default and the cancel button: Enter and Esc anywhere in the window.
void Death::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        ui.Command1->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The close box is the user's way out too: it cancels like the button rather than dropping the
// window and leaving the command neither run nor cancelled.
void Death::closeEvent(QCloseEvent* event) {
    if (!event->spontaneous()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    Command1_Click();
}

void ShowDeath() {
    if (!openWindow())
        openWindow() = new Death;
    Death* w = openWindow();
    w->show();
    w->raise();
    w->activateWindow();
}

Death* OpenDeath() {
    return openWindow();
}

} // namespace sq
