// The command line of the help viewer: "sqhelp FILE" or "sqhelp -n TOPIC FILE".
#pragma once

#include <QString>
#include <QStringList>

namespace sq::help {

struct HelpArgs {
    enum class Kind { Show, Usage, Bad };
    Kind kind = Kind::Bad;
    QString file;
    int topic = 0;   // 0: the whole file from the top
    QString problem; // for Bad: what was wrong, one line
};

// args without the program name.
HelpArgs ParseHelpArgs(const QStringList& args);

QString UsageText();

} // namespace sq::help
