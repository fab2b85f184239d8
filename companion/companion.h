#pragma once
// sq5dll: carries out the power switch that snapquit hands over (/S, /R, /D, /W).

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace sq {

// Exit statuses of sq5dll.
enum CompanionStatus {
    kCompanionDone = 0,    // the call was made and accepted, or the shortcut started
    kCompanionRefused = 1, // the bus, the service or the user's store refused; nothing else tried
    kCompanionUsage = 2,   // the arguments were not one switch; nothing was done
};

// What --help prints; a wrong command line prints it on stderr.
QString CompanionUsage();

// Runs the companion with its arguments (the program name left off): an optional "--dry-run",
// then exactly one of the upper-case switches snapquit passes. Messages go to `err`, the dry
// run's description to `out`. A refusal (not in a dry run) is also handed to showRefusal, when
// set, in plain words for the user.
int RunCompanion(const QStringList& args, QTextStream& out, QTextStream& err,
                 const std::function<void(const QString&)>& showRefusal = {});

} // namespace sq
