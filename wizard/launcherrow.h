// The wizard's last page also makes the launcher it describes: a list of the commands and a
// button, below the page's text.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;
class QWidget;

namespace sq {

struct LauncherChoice {
    const char* label;  // in the list, as the other lists name the command
    const char* name;   // of the launcher
    const char* icon;   // an icon theme name
    const char* option; // the switch it starts the program with
};

// The commands a launcher can run, in the list's order.
const LauncherChoice& LauncherChoiceAt(int index);
int LauncherChoiceCount();

// Makes the list and the button in window, across the bottom of the page text's room (the
// label info), after the last control in the tab order; both hidden until shown.
void BuildLauncherRow(QWidget& window, QWidget& info, QWidget& lastTabStop, QComboBox** list,
                      QPushButton** button);

// What the box says once createLauncher has answered: the files made, and what failed.
QString LauncherReport(const LauncherChoice& choice, const QStringList& made, const QString& error);

} // namespace sq
