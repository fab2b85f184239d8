// What `snapquit --help` prints: the one place the program's command line is described.
#pragma once

#include <QString>
#include <QStringList>

namespace sq {

QString UsageText();

// The switches the usage lists, as written there ("/S", "/SS", "/?").
QStringList DocumentedSwitches();

} // namespace sq
