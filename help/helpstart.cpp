#include "help/helpstart.h"

#include "help/helpargs.h"
#include "help/helpfile.h"

namespace sq::help {

HelpStart StartHelp(const QStringList& args) {
    HelpStart start;
    const HelpArgs parsed = ParseHelpArgs(args);
    switch (parsed.kind) {
    case HelpArgs::Kind::Usage:
        start.exitStatus = 0;
        start.message = UsageText();
        return start;
    case HelpArgs::Kind::Bad:
        start.exitStatus = 2;
        start.message = QStringLiteral("sqhelp: ") + parsed.problem + '\n' + UsageText();
        return start;
    case HelpArgs::Kind::Show:
        break;
    }
    start.message = HelpFileProblem(parsed.file);
    if (!start.message.isEmpty()) {
        start.exitStatus = 1;
        return start;
    }
    start.window = std::make_unique<HelpWindow>();
    start.window->open(parsed.file, parsed.topic);
    return start;
}

} // namespace sq::help
