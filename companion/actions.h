#pragma once
// What each switch of sq5dll does, decided before anything is done, so that a dry run can
// show exactly the call a real run would make.

#include <QString>
#include <QVariantList>

#include <variant>

namespace sq {

// A method call on the system bus.
struct DBusCall {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
};

// The user's own text-mode shortcut, started with no arguments.
struct ProgramStart {
    QString program;
};

// The switch cannot be carried out as the user set it up (e.g. the store is unreadable).
struct Refusal {
    QString reason;
};

using CompanionAction = std::variant<DBusCall, ProgramStart, Refusal>;

// "shut down", "reboot" ... for messages; empty for anything but the four switches.
QString SwitchName(const QString& sw);

// The action of a switch that SwitchName knows. "/D" reads the user's store to find the
// shortcut named by sqwinstr and sqmsdosstr.
CompanionAction ActionForSwitch(const QString& sw);

// One line for the dry run: the call with its destination, path, interface, method and
// arguments, or the program to start.
QString DescribeAction(const CompanionAction& action);

// The path of the user's store, as snapquit writes it.
QString CompanionStorePath();

} // namespace sq
