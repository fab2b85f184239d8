// The shell's "open" on Linux: a program is started, a .desktop launcher is started as the
// desktop would, and a document opens in the application the desktop registers for its type.
#pragma once

#include "platform/launch/desktopentry.h"

#include <QString>
#include <QStringList>

namespace sq {

// file is one file name, never split; relative names are taken from dir, which is also the
// working directory of what starts. Answers as SE:: (42 started; 2, 3, 5, 31 failures).
int ShellOpen(const QString& file, const QString& dir);

// Starts an application entry on files (paths and their URLs), in its Path or else dir.
int StartEntry(const DesktopEntry& entry, const QStringList& paths, const QStringList& urls,
               const QString& dir);

} // namespace sq
