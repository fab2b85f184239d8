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
    int exitStatus = 0; // 0 --help, 1 the file cannot be read, 2 bad arguments
    QString message;    // usage (0, 2) or the reason the file cannot be shown (1)
};

// args without the program name.
HelpStart StartHelp(const QStringList& args);

} // namespace sq::help
