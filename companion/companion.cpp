/*
 * Checks the command line, has the switch turned into an action, then either prints that action or
 * carries it out, and reduces the outcome to an exit status. The checks run from the argument
 * count to the switch's name, and the first that fails ends the run before an action is even
 * chosen. A failure goes to the error stream first and then, outside a dry run, to the caller's
 * showRefusal.
 */
#include "companion/companion.h"

#include "companion/actions.h"
#include "companion/perform.h"
#include "companion/refusal.h"

#include "cli/usage.h"

namespace sq {

namespace {

// What each switch does is ActionForSwitch's; a new switch gets its line here too.
constexpr cli::Option kOptions[] = {
    {"/S", "shut the computer down (logind PowerOff)"},
    {"/R", "reboot the computer (logind Reboot)"},
    {"/D", "restart in text mode: the program named by sqwinstr and sqmsdosstr in\n"
           "Snapquit's settings, else systemd isolates multi-user.target"},
    {"/W", "restart the graphical session (systemd restarts display-manager.service)"},
    {"--dry-run", "print the call or program instead of making it"},
};

int usage(QTextStream& err, const QString& problem) {
    err << "sq5dll: " << problem << '\n' << CompanionUsage();
    err.flush();
    return kCompanionUsage;
}

} // namespace

QString CompanionUsage() {
    QStringList switches;
    // The leading slash picks out the power switches and leaves --dry-run aside, giving "/S | /R |
    // /D | /W".
    for (const cli::Option& o : kOptions)
        if (o.names[0] == '/')
            switches << QString::fromUtf8(o.names);
    return QStringLiteral("Usage: sq5dll [--dry-run] ") + switches.join(QStringLiteral(" | ")) +
           QStringLiteral("\n"
                          "       sq5dll -h | --help | --version\n"
                          "Carries out the power command that Snapquit hands over:\n") +
           cli::OptionLines(kOptions) +
           QStringLiteral("Exactly one switch, in upper case as Snapquit passes it. Status 0: "
                          "done; 1: refused\n"
                          "(said on stderr, and in a box where a display opens); 2: wrong "
                          "arguments.\n");
}

int RunCompanion(const QStringList& args, QTextStream& out, QTextStream& err,
                 const std::function<void(const QString&)>& showRefusal) {
    QStringList rest = args;
    // Recognised in first place only: "/S --dry-run" leaves two arguments and ends as a usage
    // error, so nothing is shut down.
    const bool dryRun = !rest.isEmpty() && rest.first() == QLatin1String("--dry-run");
    if (dryRun)
        rest.removeFirst();
    if (rest.isEmpty())
        return usage(err, QStringLiteral("no switch given"));
    if (rest.size() > 1)
        return usage(err, QStringLiteral("one switch only, got %1 arguments").arg(rest.size()));
    const QString sw = rest.first();
    const QString name = SwitchName(sw);
    // This must come before ActionForSwitch, which would take an unknown switch for /W and restart
    // the session.
    if (name.isEmpty())
        return usage(err, QStringLiteral("unknown switch \"%1\"").arg(sw));

    const CompanionAction action = ActionForSwitch(sw);
    // A refusal known before any call (an unreadable store) is the same in a dry run.
    if (dryRun && !std::holds_alternative<Refusal>(action)) {
        out << "dry run, " << sw << " (" << name << "): " << DescribeAction(action) << '\n';
        out.flush();
        return kCompanionDone;
    }
    std::optional<Failure> failure;
    // The refusal is copied into a Failure without calling PerformAction, so dry and real runs
    // share the reporting below and both return kCompanionRefused.
    if (dryRun)
        failure.emplace().reason = std::get<Refusal>(action).reason;
    else
        failure = PerformAction(action);
    if (failure) {
        err << "sq5dll: " << sw << " (" << name << ") refused: " << RefusalLine(*failure) << '\n';
        // Flushed first so that the line is out before showRefusal runs, however long that takes.
        err.flush();
        // A dry run shows nothing on the desktop and starts nothing.
        if (showRefusal && !dryRun)
            showRefusal(RefusalText(sw, *failure));
        return kCompanionRefused;
    }
    return kCompanionDone;
}

} // namespace sq
