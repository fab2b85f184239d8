// What sqhelp does with its command line, short of running the event loop.
#pragma once

#include "help/helpwindow.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace sq::help {

struct HelpStart {
    // The window to show and run; null when the program ends at once with exitStatus.
    std::unique_ptr<HelpWindow> window;
    int exitStatus = 0;      // 0 --help, 1 the file cannot be read, 2 bad arguments
    QString message;         // usage (0, 2) or the reason the file cannot be shown (1)
    bool handedOver = false; // the viewer already open shows it: end with status 0
};

// args without the program name. With a channel, a viewer already listening there is asked to
// show the file instead (then there is no window), and a new window listens there itself.
HelpStart StartHelp(const QStringList& args, const QString& channel = QString());

// The box that says why the help file cannot be shown (exit status 1), and waits for OK.
void ShowStartProblem(const QString& message);

} // namespace sq::help
