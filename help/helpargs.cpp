/*
 * Reads the viewer's arguments in one pass from left to right: an optional -n pair, an optional
 * "--", then exactly one file name. The first thing that does not fit ends the pass through bad().
 * A result of kind Show therefore carries a non-empty file name and a topic that passed parseTopic
 * or stayed 0.
 */
#include "help/helpargs.h"

#include "cli/usage.h"

namespace sq::help {

namespace {

HelpArgs bad(const QString& problem) {
    HelpArgs a;
    a.problem = problem;
    return a;
}

// Decimal digits only: "+5", " 5" and "0x10" are not topic numbers.
bool parseTopic(const QString& text, int* topic) {
    // Nine digits at most: 999999999 fits an int, while 9999999999 would not, so toInt() below
    // cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    *topic = text.toInt();
    return true;
}

} // namespace

QString UsageText() {
    static constexpr cli::Option options[] = {
        {"-n TOPIC", "open at the topic numbered TOPIC"},
        {"--", "the next argument is the file, even when it begins with \"-\""},
    };
    return QStringLiteral("usage: sqhelp [-n TOPIC] [--] FILE\n"
                          "       sqhelp -h | --help | --version\n"
                          "Shows the help file FILE (Snapquit's is sqhd.hlp, beside the program), "
                          "at topic\n"
                          "number TOPIC when given. One viewer per display and user: a later "
                          "sqhelp hands\n"
                          "its file and topic to the open one, which comes to the front.\n") +
           cli::OptionLines(options) +
           QStringLiteral("Esc closes the viewer (first its find bar, when open).\n");
}

HelpArgs ParseHelpArgs(const QStringList& args) {
    // Counts only as the sole argument: "-h x.hlp" goes on and ends as the unknown option -h.
    if (args.size() == 1 && (args[0] == u"-h" || args[0] == u"--help")) {
        HelpArgs a;
        a.kind = HelpArgs::Kind::Usage;
        return a;
    }
    HelpArgs a;
    int i = 0;
    if (i < args.size() && args[i] == u"-n") {
        if (i + 1 >= args.size())
            return bad(QStringLiteral("-n needs a topic number"));
        if (!parseTopic(args[i + 1], &a.topic))
            return bad(QStringLiteral("not a topic number: ") + args[i + 1]);
        // For "-n 18 -- -a.hlp", i goes from 0 to 2 here and to 3 past the "--", leaving -a.hlp as
        // the file.
        i += 2;
    }
    // "--" lets a file name start with "-".
    const bool endOfOptions = i < args.size() && args[i] == u"--";
    if (endOfOptions)
        ++i;
    if (i >= args.size())
        return bad(QStringLiteral("no help file given"));
    if (!endOfOptions && args[i].startsWith(u'-'))
        return bad(QStringLiteral("unknown option: ") + args[i]);
    // Also catches -n after the file, since it is looked for only in front.
    if (args.size() - i > 1)
        return bad(QStringLiteral("too many arguments"));
    if (args[i].isEmpty())
        return bad(QStringLiteral("the help file name is empty"));
    a.file = args[i];
    a.kind = HelpArgs::Kind::Show;
    return a;
}

} // namespace sq::help
