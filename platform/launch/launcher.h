// Launchers of our own: desktop entries that start the program with a switch, written into the
// menu's folder and onto the desktop as xdg-desktop-menu and xdg-desktop-icon would place them,
// never over a file that is already there.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sq {

struct Launcher {
    QString name;    // Name=, and what the file is called after
    QString icon;    // an icon theme name
    QString program; // absolute path
    QStringList args;
};

// The [Desktop Entry] text: Type Application, Name, Comment, Icon and an Exec quoted by the
// format's rules (so a program folder with blanks, quotes or "%" starts as it is).
QByteArray LauncherEntryText(const Launcher& launcher);

// A file name for name: lower case letters and digits, the rest runs of '-'.
QString LauncherStem(const QString& name);

// Writes text into folder as stem.desktop, else stem-2.desktop, stem-3.desktop ... (made only
// if none is there: an existing file is never opened for writing). The path written; "" and
// *error on failure. The folder is made when missing.
QString WriteNewEntry(const QString& folder, const QString& stem, const QByteArray& text,
                      QString* error);

// $XDG_DATA_HOME/applications, else ~/.local/share/applications.
QString MenuEntryFolder();
// What `xdg-user-dir DESKTOP` names, when that is a folder other than the home folder; "" when
// there is none (no such program, no desktop folder).
QString DesktopFolder();
// A launcher on the desktop is started without a question: executable, and trusted where the
// desktop (GNOME's) keeps that in the file's metadata.
void MarkTrusted(const QString& path);

} // namespace sq
