// Which application the desktop registers for a MIME type: the freedesktop mimeapps.list files
// and the MimeType keys of the installed .desktop files, searched in the desktop's order.
#pragma once

#include "platform/launch/desktopentry.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sq {

// The XDG folders and desktop names, read from the environment at each call (with the
// defaults of the base directory format), so a test can point them at folders of its own.
struct XdgDirs {
    QString configHome;
    QStringList configDirs;
    QString dataHome;
    QStringList dataDirs;
    QStringList desktops; // $XDG_CURRENT_DESKTOP, lower case
};
XdgDirs XdgDirsFromEnvironment();

// The mimeapps.list files in the order they are consulted.
QStringList MimeAppsLists(const XdgDirs& dirs);

// The application for the first of types (a type, then its aliases and parents) that has one:
// a default of a mimeapps.list, an added association, then a .desktop file naming the type in
// MimeType, less removed associations. Only applications that can start count.
std::optional<DesktopEntry> ApplicationFor(const QStringList& types, const XdgDirs& dirs);

// Debian's choice of terminal, for entries with Terminal=true: it takes "-e PROGRAM ARGS".
inline QString TerminalProgram() {
    return QStringLiteral("x-terminal-emulator");
}

// An application entry that can start: Type=Application, not Hidden, its Exec (and TryExec)
// programs present and runnable, and a terminal if it asks for one.
bool UsableApplication(const DesktopEntry& entry);

} // namespace sq
