/*
 * Takes a command code, or the switch on the program's own command line, to its action. RunCommand
 * settles the code first, then sends the Configure window, the pause commands and the screen saver
 * down routes of their own. The remaining commands may need the user's consent; after it a log off
 * is requested through the platform, while shutdown, reboot, MS-DOS mode and restart go to sq5dll
 * as a switch and this program ends. RunCommand and IsCommandSwitch share one switch table, so
 * they agree on what counts as a switch.
 */
#include "commands/commands.h"

#include "app/forms.h"
#include "app/program.h"
#include "app/tray.h"
#include "commands/launch.h"
#include "commands/reporterror.h"
#include "config/form3.h"
#include "platform/platform.h"
#include "settings/live.h"

#include <QDir>

#include <array>

namespace sq {

namespace {

// Must differ from 0, which switchCode returns for no match. It is valid only as the result of a
// switch: a caller that passes -1 to RunCommand gets error 407.
constexpr int kConfigure = -1; // "/C" has no code: it exists only as a switch

struct Switch {
    const char* text;
    int code;
};
// Compared whole and case-sensitively, in this order.
constexpr std::array<Switch, 22> kSwitches{{
    {"/R", Code::Reboot},       {"/r", Code::Reboot},       {"/L", Code::Logoff},
    {"/l", Code::Logoff},       {"/W", Code::Restart},      {"/w", Code::Restart},
    {"/D", Code::MsDos},        {"/d", Code::MsDos},        {"/S", Code::Shutdown},
    {"/s", Code::Shutdown},     {"/SS", Code::ScreenSaver}, {"/ss", Code::ScreenSaver},
    {"/Ss", Code::ScreenSaver}, {"/sS", Code::ScreenSaver}, {"/C", kConfigure},
    {"/c", kConfigure},         {"/SP", Code::Suspend},     {"/sp", Code::Suspend},
    {"/HI", Code::Hibernate},   {"/hi", Code::Hibernate},   {"/LK", Code::LockScreen},
    {"/lk", Code::LockScreen},
}};

// The code of the switch the line is, kConfigure for "/C"; 0 when it is none.
int switchCode(const QString& line) {
    for (const Switch& s : kSwitches)
        if (line == QLatin1String(s.text))
            return s.code;
    // "/Sp" ends up here, since only "/SP" and "/sp" are listed, and so does "/S" followed by
    // anything more.
    return 0;
}

QString confirmation(int code) {
    switch (code) {
    case Code::Shutdown:
        return QStringLiteral("Are you sure that you want to shutdown your computer?");
    case Code::Reboot:
        return QStringLiteral("Are you sure that you want to reboot your computer?");
    case Code::Logoff:
        return QStringLiteral("Are you sure that you want to logoff?");
    case Code::MsDos:
        return QStringLiteral("Are you sure that you want to restart in MS-DOS Mode?");
    // Only Code::Restart gets here from RunCommand, which has dealt with the screen saver and the
    // pause commands before it asks.
    default:
        return QStringLiteral("Are you sure that you want to restart?");
    }
}

// Prompt::Always outranks both the setting and the Shift key. Prompt::IfConfirming asks only with
// the setting on and Shift up, so holding Shift skips that question.
bool shouldAsk(int mode) {
    if (mode == Prompt::Always)
        return true;
    if (!PromptOnShutdown())
        return false;
    if (platform().keyDown(VK_SHIFT))
        return false;
    return mode != Prompt::Never;
}

void openConfigureStandAlone() {
    platform().setBusy(false);
    RemoveIcon();
    Form3& f = form3();
    f.CloseMe = QStringLiteral("1");
    ShowInFront(f);
}

} // namespace

void StartOwnProgramAndEnd(const QString& base, const QStringList& args, const QString& tag) {
    const QString file = platform().hostFileName(base);
    // Only an absolute sqpathstr names a folder: an empty one would start a file at the root, a
    // relative one a file from wherever the program was started.
    // A file that is there but did not start is no missing file: the system says why.
    QString why;
    // The lambda keeps the last reason that is not empty: a failure without one in the second
    // folder leaves the reason from the first standing for the error message.
    auto startIn = [&](const QString& folder) {
        if (!QDir::isAbsolutePath(folder))
            return false;
        if (platform().startProgram(folder + '/' + file, args, Show::Normal))
            return true;
        if (const QString reason = platform().startFailure(); !reason.isEmpty())
            why = reason;
        return false;
    };
    // The program's own folder comes first; the setting is read only when that start failed.
    if (startIn(platform().programDir()) ||
        startIn(platform()
                    .getSetting(QStringLiteral("Snapquit"), QStringLiteral("Configuration"),
                                QStringLiteral("sqpathstr"))
                    .value_or(QString())))
        EndProgram();
    ReportError(QStringLiteral("601"),
                why.isEmpty()
                    ? QStringLiteral("Snapquit could not find the ") + file +
                          QStringLiteral(" file.  This file should be located in your Snapquit "
                                         "directory.  You may need to reinstall Snapquit")
                    : QStringLiteral("Snapquit could not start the ") + file +
                          QStringLiteral(" file (") + why + u')',
                tag, QStringLiteral("x"));
    // ReportError ends the program for "x" but is not declared so; this call keeps the
    // [[noreturn]] promise.
    EndProgram();
}

// Log off, the screen saver and the pause commands get an empty text, because RunCommand carries
// them out without the companion.
QString CompanionSwitch(int code) {
    switch (code) {
    case Code::Shutdown:
        return QStringLiteral("/S");
    case Code::Reboot:
        return QStringLiteral("/R");
    case Code::MsDos:
        return QStringLiteral("/D");
    case Code::Restart:
        return QStringLiteral("/W");
    default:
        return {};
    }
}

bool IsCommandSwitch(const QString& line) {
    return switchCode(line) != 0;
}

void RunCommand(int code, int mode) {
    int command = code;
    if (code == Code::FromCommandLine) {
        command = switchCode(CommandLineText());
        // A line that is no switch is passed over silently, whereas an unknown code from a caller,
        // such as 9, is fatal error 407.
        if (command == 0)
            return;
    } else if (code != Code::Shutdown && code != Code::Reboot && code != Code::Logoff &&
               code != Code::MsDos && code != Code::Restart && code != Code::ScreenSaver &&
               !IsPauseCode(code)) {
        ReportError(QStringLiteral("407"),
                    WithContact(QStringLiteral("Snapquit could not read an internal variable.  "
                                               "For more information, ")),
                    QStringLiteral("Snapquit(mod/proc)[2]"), QStringLiteral("x"));
        return;
    }

    if (command == kConfigure) {
        openConfigureStandAlone();
        return;
    }
    // This comes before shouldAsk because RunPause does its own asking; otherwise the user could
    // be asked twice.
    if (IsPauseCode(command)) {
        RunPause(command, mode);
        return;
    }
    if (command == Code::ScreenSaver) {
        ScrS();
        // Tests code, not command: a copy started with "/SS" has nothing left to do and ends, even
        // when ScrS reported a failure, while a call with Code::ScreenSaver returns to its caller.
        if (code == Code::FromCommandLine)
            EndProgram();
        return;
    }
    if (shouldAsk(mode) &&
        platform().messageBox(confirmation(command), MB::Question, QStringLiteral("Snapquit"),
                              QString(), 0) != Answer::Yes)
        return;
    if (command == Code::Logoff) {
        // A refused log off is said, and the program stays: ending it would look like success.
        if (!platform().exitWindows(EWX_LOGOFF, 0)) {
            ReportError(QStringLiteral("409"),
                        QStringLiteral("Snapquit could not log you off.  The desktop's session "
                                       "manager refused or could not be reached"),
                        QStringLiteral("Snapquit(mod/proc)[4]"), QStringLiteral("r"));
            return;
        }
        EndProgram();
    }
    // Only shutdown, reboot, MS-DOS mode and restart reach this point, and CompanionSwitch has a
    // switch for each of them. A new code let through the check above needs a case there too, or
    // sq5dll would be started with an empty argument.
    StartOwnProgramAndEnd(QStringLiteral("sq5dll"), {CompanionSwitch(command)},
                          QStringLiteral("Snapquit(mod/proc)[3]"));
}

} // namespace sq
