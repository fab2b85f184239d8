// Command codes and the dispatcher that carries them out.
#pragma once

#include <QString>
#include <QStringList>

namespace sq {

namespace Code {
constexpr int FromCommandLine = 0;
constexpr int Shutdown = 1;
constexpr int Reboot = 2;
constexpr int Logoff = 3;
constexpr int MsDos = 4;
constexpr int Restart = 6;
constexpr int ScreenSaver = 8;
// After the classic codes (9 is taken: the entry editor's "other"); the program stays for them.
constexpr int Suspend = 10;
constexpr int Hibernate = 11;
constexpr int LockScreen = 12;
} // namespace Code

namespace Prompt {
constexpr int Never = 0;
constexpr int IfConfirming = 1;
constexpr int Always = 2;
} // namespace Prompt

// Carries out a command, asking first as mode and "Prompt to Confirm" say. Returns when the user
// declines, the command line holds no switch, the screen saver started from the tray, the
// Configure window opened stand-alone, or a pause command (RunPause) was handed on; otherwise
// the program ends inside the call.
void RunCommand(int code, int mode);

// Starts one of the program's own files (base name, e.g. "sq5dll") with args, from the program's
// folder, else from the folder in sqpathstr, then ends the program; when neither starts, fatal
// error 601 with the tag.
[[noreturn]] void StartOwnProgramAndEnd(const QString& base, const QStringList& args,
                                        const QString& tag);

// Codes 10 to 12.
bool IsPauseCode(int code);
// False, once a box has said why, when the system cannot carry out the pause command here (it
// is not available, or the user may not); tag names the place in the box.
bool PauseAvailable(int command, const QString& tag);
// Carries out a pause command: refused at once where the system cannot, asked as mode says (a
// lock never asks), then requested; a refusal is shown. The program stays, except a copy that
// only carries out its switch while another holds the session's icon: it ends once answered.
void RunPause(int command, int mode);

// The command line is one of the switches RunCommand carries out ("/S", "/c" ...).
bool IsCommandSwitch(const QString& line);

// The companion's switch for a code it carries out ("/S", "/R", "/D", "/W"); empty otherwise.
QString CompanionSwitch(int code);

} // namespace sq
