#include "commands/timed.h"

#include "app/forms.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/commands.h"
#include "commands/death.h"
#include "config/form3.h"
#include "platform/handles.h"
#include "platform/platform.h"

#include <QPointer>

#include <cmath>
#include <iterator>

namespace sq {

namespace {

const QString kWatchShown = QStringLiteral("BU"); // blink state while TaskPic1 holds the watch
const QString kNormalShown = QStringLiteral("T");

constexpr qint64 kDayMs = 24 * 3600 * 1000;
// The desktop is warned this long before the armed minute (or at arming, when that is sooner):
// time to save work or to cancel, and short enough to be remembered as a warning of now.
constexpr qint64 kWarnMs = 5 * 60 * 1000;
// Inside the armed minute the check comes this soon: the pace the clock used to be checked at.
constexpr int kDueMs = 45;

// Digits only, blanks around them allowed: " 7" is 7, but "-1", "+7" and "1.5" are refused.
bool wholeNumber(const QString& text, qint64* value) {
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    *value = digits.toLongLong(&ok);
    return ok;
}

bool showsWatch(const TaskBarMenu& tbm) {
    return tbm.TaskPic1.picture.cacheKey() == tbm.TaskPicT.cacheKey();
}

void showTaskPic1(const TaskBarMenu& tbm) {
    TrayRecord().hIcon = IconHandle(tbm.TaskPic1.picture);
    ModifyIcon();
}

// The normal icon back in TaskPic1 and the tray, and the next blink starting with the watch.
// Before the first blink TaskPic1 still holds the normal icon and TaskPicBU is empty.
void showNormalIcon() {
    TaskBarMenu& tbm = taskBarMenu();
    if (tbm.TaskPic == kWatchShown && showsWatch(tbm) && !tbm.TaskPicBU.isNull())
        tbm.TaskPic1.picture = tbm.TaskPicBU;
    tbm.TaskPic = kNormalShown;
    showTaskPic1(tbm);
}

void setTimedControlsEnabled(Form3& f, bool enabled) {
    for (QWidget* w :
         {static_cast<QWidget*>(f.ui.TimeFrame), static_cast<QWidget*>(f.ui.TimePrompt),
          static_cast<QWidget*>(f.ui.TimeCombo), static_cast<QWidget*>(f.ui.Hr),
          static_cast<QWidget*>(f.ui.Min)})
        w->setEnabled(enabled);
}

// Milliseconds from `now` (seconds after midnight) to the start of the armed minute, today or
// tomorrow; 0 inside that minute; -1 for an armed time the check can never match.
qint64 msToAlarm(const QString& alarmTime, double now) {
    bool ok = false;
    const qint64 alarm = alarmTime.toLongLong(&ok);
    if (!ok || alarm < 0 || alarm >= 24 * 3600 || alarm % 60 != 0)
        return -1;
    // The clock reads in milliseconds: rounded, its readings compare exactly.
    const qint64 nowMs = std::llround(std::fmod(now, 24 * 3600.0) * 1000);
    const qint64 startMs = alarm * 1000;
    if (nowMs >= startMs && nowMs < startMs + 60 * 1000)
        return 0;
    return ((startMs - nowMs) % kDayMs + kDayMs) % kDayMs;
}

// While armed, ShutdownTimer waits for the start of the armed minute instead of ticking: the
// program then wakes for the blink alone. Its timer runs on the monotonic clock, which neither
// follows a change of the time of day nor runs while the machine sleeps, so every blink aims it
// afresh from the clock. A time that never comes keeps it running a day at a time, armed.
void aimShutdownTimer(Form3& f) {
    const qint64 ms = msToAlarm(f.AlarmTime, platform().secondsAfterMidnight());
    f.ShutdownTimer.setTimerType(Qt::PreciseTimer);
    f.ShutdownTimer.start(static_cast<int>(ms < 0 ? kDayMs : ms == 0 ? kDueMs : ms));
}

bool& warned() {
    static bool shown = false;
    return shown;
}

void withdrawWarning() {
    if (!warned())
        return;
    warned() = false;
    platform().withdrawNotification();
}

QString armedAt(const QString& alarmTime) {
    const qint64 alarm = alarmTime.toLongLong();
    return QStringLiteral("%1:%2")
        .arg((alarm / 3600) % 24, 2, 10, QChar(u'0'))
        .arg((alarm / 60) % 60, 2, 10, QChar(u'0'));
}

// Once, within kWarnMs of the armed minute.
void warnIfDue(Form3& f) {
    if (warned())
        return;
    const qint64 ms = msToAlarm(f.AlarmTime, platform().secondsAfterMidnight());
    if (ms < 0 || ms > kWarnMs)
        return;
    warned() = true;
    platform().notify(QStringLiteral("Snapquit"),
                      TimedPhrase(f.ui.TimeCombo->currentIndex()) + QStringLiteral(" at ") +
                          armedAt(f.AlarmTime) + u'.',
                      &CancelTimedCommand);
}

void disarm(Form3& f) {
    f.AlarmTime = QStringLiteral("0");
    f.ShutdownTimer.stop();
    f.IconTimer.stop();
    withdrawWarning();
    platform().setTrayStatus(QString());
}

} // namespace

QString TimedPhrase(int position) {
    static const char* const kPhrases[] = {
        "Your system will be shut down",
        "Your system will be rebooted",
        "Your system will restart in MS-DOS Mode",
        "You will be logged off",
        "Windows will be restarted",
        "Your system will be suspended",
        "Your system will hibernate",
        "Your screen will be locked",
    };
    return position >= 0 && position < static_cast<int>(std::size(kPhrases))
               ? QString::fromLatin1(kPhrases[position])
               : QString();
}

void CancelTimedCommand() {
    if (form3Loaded()) {
        form3().ShutdownTimer.stop();
        form3().IconTimer.stop();
    }
    // The fresh copy is a plain start, which ends quietly while a copy holds the session's
    // icon: this one gives it up first, as it ends right after.
    platform().releaseSessionIcon();
    StartOwnProgramAndEnd(QStringLiteral("snapquit"), {}, QStringLiteral("Command1Death(mod)[1]"));
}

int TimedCommandCode(int position) {
    static constexpr int kCodes[] = {Code::Shutdown,  Code::Reboot,    Code::MsDos,
                                     Code::Logoff,    Code::Restart,   Code::Suspend,
                                     Code::Hibernate, Code::LockScreen};
    return position >= 0 && position < static_cast<int>(std::size(kCodes)) ? kCodes[position] : 0;
}

void ConnectTimedCommand() {
    static QPointer<Form3> connected;
    Form3& f = form3();
    if (connected == &f)
        return;
    connected = &f;
    QObject::connect(&f.ShutdownTimer, &QTimer::timeout, &f, &ShutdownTimer_Timer);
    QObject::connect(&f.IconTimer, &QTimer::timeout, &f, &IconTimer_Timer);
}

bool TimedEntriesValid(QString* message) {
    Form3& f = form3();
    if (!f.ui.TimeEnabled->isChecked())
        return true;
    qint64 unused = 0;
    QString problem;
    if (!wholeNumber(f.ui.Hr->text(), &unused))
        problem = QStringLiteral("The hour of the timed command must be a whole number.");
    else if (!wholeNumber(f.ui.Min->text(), &unused))
        problem = QStringLiteral("The minute of the timed command must be a whole number.");
    if (problem.isEmpty())
        return true;
    if (message)
        *message = problem;
    return false;
}

void ArmTimedCommand() {
    Form3& f = form3();
    qint64 hour = 0;
    qint64 minute = 0;
    // Entries that are not numbers arm nothing: Save refuses them before it gets here.
    if (f.ui.TimeEnabled->isChecked() && wholeNumber(f.ui.Hr->text(), &hour) &&
        wholeNumber(f.ui.Min->text(), &minute)) {
        withdrawWarning();
        f.AlarmTime = QString::number(hour * 3600 + minute * 60);
        showNormalIcon();
        aimShutdownTimer(f);
        f.IconTimer.start();
        // Hosts that show a line under the tip show what is armed; the tip stays the same.
        platform().setTrayStatus(TimedPhrase(f.ui.TimeCombo->currentIndex()) +
                                 QStringLiteral(" at ") + armedAt(f.AlarmTime) + u'.');
        warnIfDue(f);
        return;
    }
    disarm(f);
    showNormalIcon();
}

void IconTimer_Timer() {
    Form3& f = form3();
    if (!f.IconTimer.isActive())
        return;
    if (f.ShutdownTimer.isActive()) {
        aimShutdownTimer(f);
        warnIfDue(f);
    }
    TaskBarMenu& tbm = taskBarMenu();
    if (tbm.TaskPic == kNormalShown) {
        tbm.TaskPicBU = tbm.TaskPic1.picture;
        tbm.TaskPic1.picture = tbm.TaskPicT;
        tbm.TaskPic = kWatchShown;
    } else if (tbm.TaskPic == kWatchShown) {
        // A settings load or save may have put a fresh normal icon there meanwhile: it stays.
        if (showsWatch(tbm))
            tbm.TaskPic1.picture = tbm.TaskPicBU;
        tbm.TaskPic = kNormalShown;
    } else {
        return;
    }
    showTaskPic1(tbm);
}

void ShutdownTimer_Timer() {
    Form3& f = form3();
    // Disarmed, AlarmTime "0" would read as midnight: only an armed check may fire.
    if (!f.ShutdownTimer.isActive())
        return;
    const auto [hour, minute] = platform().hourMinute();
    bool ok = false;
    const qint64 alarm = f.AlarmTime.toLongLong(&ok);
    if (!ok || alarm != qint64(hour) * 3600 + qint64(minute) * 60) {
        aimShutdownTimer(f);
        return;
    }

    // Both timers stop first, so neither the question nor the countdown can be followed by a
    // second firing.
    f.ShutdownTimer.stop();
    f.IconTimer.stop();
    platform().setTrayStatus(QString());
    showNormalIcon();
    f.ui.TimeEnabled->setChecked(false);
    setTimedControlsEnabled(f, false);

    const int code = TimedCommandCode(f.ui.TimeCombo->currentIndex());
    // What the system cannot do is said now, not after a countdown for nothing.
    if (IsPauseCode(code) && !PauseAvailable(code, QStringLiteral("ShutdownTimer[1]"))) {
        withdrawWarning();
        return;
    }
    if (!f.ui.TimePrompt->isChecked()) {
        // The countdown's own notification takes the warning's place.
        warned() = false;
        ShowDeath();
        return;
    }
    // The question takes the warning's place.
    withdrawWarning();
    if (code)
        RunCommand(code, Prompt::Always);
}

} // namespace sq
