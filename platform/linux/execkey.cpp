// The Exec key of a desktop entry: its quoting and its field codes.
#include "platform/linux/desktopentry.h"

namespace sq {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Inside double quotes a backslash escapes only these.
bool escapableInQuotes(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// Replaces field codes in arguments that are already split. It holds references, so it must not
// outlive the lists and entry given to ExecArguments. tookFiles records that a file code was met,
// even when there was no file to put there.
struct Expansion {
    const DesktopEntry& entry;
    const QStringList& paths;
    const QStringList& urls;
    bool tookFiles = false;

    // A field code in the middle of an argument gives text, never extra arguments.
    QString inline_(const QString& arg) {
        QString out;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            // A percent sign at the very end has no code letter and stays as text.
            if (arg[i] != u'%' || i + 1 == arg.size()) {
                out += arg[i];
                continue;
            }
            // Stepping over the letter keeps it from being read again: %%f gives the text %f, not
            // a file.
            const QChar code = arg[++i];
            switch (code.unicode()) {
            case '%':
                out += u'%';
                break;
            case 'f':
            case 'F':
                tookFiles = true;
                // Only the first file fits inside an argument: --file=%f becomes --file=/tmp/a, or
                // just --file= when there are no files.
                out += paths.value(0);
                break;
            case 'u':
            case 'U':
                tookFiles = true;
                out += urls.value(0);
                break;
            case 'c':
                out += entry.localeString(QStringLiteral("Name"));
                break;
            case 'k':
                out += entry.file;
                break;
            case 'i':
                out += entry.string(QStringLiteral("Icon"));
                break;
            default: // %d %D %n %N %v %m are deprecated, others unknown: both are dropped
                break;
            }
        }
        return out;
    }

    // A code that is the whole argument may become none, one or several arguments. With files a
    // and b, %F gives both, %f gives a alone, and without files both vanish.
    QStringList argument(const QString& arg) {
        if (arg == u"%f" || arg == u"%u" || arg == u"%F" || arg == u"%U") {
            tookFiles = true;
            const QStringList& list = arg.endsWith(u'f') || arg.endsWith(u'F') ? paths : urls;
            if (arg[1].isUpper())
                return list;
            return list.isEmpty() ? QStringList() : QStringList{list.first()};
        }
        if (arg.size() == 2 && QStringLiteral("dDnNvm").contains(arg[1]) && arg[0] == u'%')
            return {}; // deprecated codes leave no empty argument behind
        if (arg == u"%i") {
            const QString icon = entry.string(QStringLiteral("Icon"));
            return icon.isEmpty() ? QStringList() : QStringList{QStringLiteral("--icon"), icon};
        }
        // One argument in, one out: a %c name with blanks in it stays whole, and an argument
        // quoted as empty is kept.
        return {inline_(arg)};
    }
};

} // namespace

// Splits by one pass over the characters. Quoted and bare parts that touch join into one argument:
// a"b c"d gives "ab cd". An unclosed quote of either kind refuses the whole line.
std::optional<QStringList> SplitExec(const QString& exec) {
    QStringList args;
    QString current;
    bool inArgument = false;
    const qsizetype n = exec.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = exec[i];
        if (isBlank(c)) {
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
            continue;
        }
        // Kept apart from current, which may be empty inside an argument: a pair of quotes with
        // nothing between them still counts as one.
        inArgument = true;
        if (c == u'"') {
            for (++i; i < n && exec[i] != u'"'; ++i) {
                if (exec[i] == u'\\' && i + 1 < n && escapableInQuotes(exec[i + 1]))
                    ++i;
                // A backslash before any other character is not an escape here and is kept.
                current += exec[i];
            }
            if (i >= n)
                return std::nullopt;
        } else if (c == u'\'') {
            // Not in the format, but common in the wild and read this way by the desktops.
            const qsizetype end = exec.indexOf(u'\'', i + 1);
            if (end < 0)
                return std::nullopt;
            current += exec.mid(i + 1, end - i - 1);
            // Leaves i on the closing quote, which the loop's own step then passes.
            i = end;
        } else if (c == u'\\' && i + 1 < n) {
            // Outside quotes a backslash takes the next character as it is, so a blank after it
            // does not end the argument. A backslash at the end of the line falls to the last
            // branch and is kept.
            current += exec[++i];
        } else {
            current += c;
        }
    }
    if (inArgument)
        args << current;
    return args;
}

// Splitting comes before expansion, so blanks or quotes in a file name can never break it into
// more arguments.
std::optional<QStringList> ExecArguments(const DesktopEntry& entry, const QStringList& paths,
                                         const QStringList& urls) {
    const std::optional<QStringList> split = SplitExec(entry.string(QStringLiteral("Exec")));
    if (!split || split->isEmpty())
        return std::nullopt;
    Expansion expansion{entry, paths, urls};
    QStringList argv;
    for (const QString& arg : *split)
        argv << expansion.argument(arg);
    // StartEntry takes the first argument as the program without checking. An Exec of only %f with
    // no files ends here.
    if (argv.isEmpty() || argv.first().isEmpty())
        return std::nullopt;
    // An Exec without a file code still gets the files, at its end: viewer with /tmp/a becomes
    // viewer /tmp/a.
    if (!expansion.tookFiles)
        argv << paths;
    return argv;
}

} // namespace sq
