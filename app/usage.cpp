/*
 * Builds the command-line usage text from one table of switches, which feeds both the bracketed
 * summary and the explained list, so the two cannot disagree. main asks for the text before the
 * QApplication exists. The code here therefore works on strings alone and must not come to need an
 * application object, a display or the platform.
 */
#include "app/usage.h"

#include "cli/usage.h"

namespace sq {

namespace {

// In the order the usage lists them. What each does is the dispatcher's: a new switch gets its
// line here and its entry there (a test holds the two together).
constexpr cli::Option kSwitches[] = {
    {"/S", "shut the computer down (sq5dll /S: logind PowerOff)"},
    {"/R", "reboot (sq5dll /R: logind Reboot)"},
    {"/L", "log off (the desktop's session manager, else logind)"},
    {"/D", "restart in text mode (sq5dll /D)"},
    {"/W", "restart the graphical session (sq5dll /W)"},
    {"/SS", "start the screen saver named on the Advanced tab"},
    {"/SP", "suspend (logind Suspend); the program stays"},
    {"/HI", "hibernate (logind Hibernate); the program stays"},
    {"/LK", "lock the screen (logind LockSession, else the desktop's screen saver)"},
    {"/C", "open only the Configure window; Save or Cancel ends the program"},
    {"/?", "show only the About window (quote it for the shell: \"/?\")"},
};

} // namespace

// Gives the names in table order and spelled as they stand there, without their descriptions.
// UsageText builds its summary from this list, so reordering the table reorders the printed line
// too.
QStringList DocumentedSwitches() {
    QStringList names;
    for (const cli::Option& o : kSwitches)
        names << QString::fromUtf8(o.names);
    return names;
}

QString UsageText() {
    // join puts the bar between names only, so the line starts "Usage: snapquit [/S | /R | /L" and
    // ends "/C | /?]". A row added to the table shows up here and in the option lines below with
    // no edit to this function.
    return QStringLiteral("Usage: snapquit [") + DocumentedSwitches().join(QStringLiteral(" | ")) +
           QStringLiteral("]\n"
                          "       snapquit -h | --help | --version\n"
                          "Puts an icon in the notification area. Its mouse gestures, its popup "
                          "menu and a\n"
                          "timed command (set up in the Configure window) shut the computer "
                          "down, reboot\n"
                          "it, log you off and more. A switch carries out one command:\n") +
           cli::OptionLines(kSwitches) +
           QStringLiteral(
               "Switches are matched whole, in upper or lower case (/s, /Ss); any other "
               "argument\n"
               "leaves the program in the notification area doing nothing.\n"
               "\n"
               "Settings: $XDG_CONFIG_HOME/Snapquit/Snapquit.conf\n"
               "          (~/.config/Snapquit/Snapquit.conf when XDG_CONFIG_HOME is unset)\n"
               "Help:     the popup menu's Help, F1 in a message box and context help "
               "(Shift+F1,\n"
               "          then a click) open the help file sqhd.hlp in the help viewer sqhelp,\n"
               "          both in the program's folder; man snapquit\n");
}

} // namespace sq
