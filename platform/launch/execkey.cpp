// The Exec key of a desktop entry: its quoting and its field codes.
#include "platform/launch/desktopentry.h"

#include <vector>

namespace sq {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Inside double quotes a backslash escapes only these.
bool escapableInQuotes(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// A run of one argument's text, and whether the Exec line had it inside quotes.
struct Piece {
    QString text;
    bool quoted = false;
};
using Word = std::vector<Piece>;

QString joined(const Word& word) {
    QString out;
    for (const Piece& piece : word)
        out += piece.text;
    return out;
}

std::optional<std::vector<Word>> splitWords(const QString& exec) {
    std::vector<Word> words;
    Word current;
    bool inArgument = false;
    auto add = [&current](const QString& text, bool quoted) {
        if (current.empty() || current.back().quoted != quoted)
            current.push_back({QString(), quoted});
        current.back().text += text;
    };
    const qsizetype n = exec.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = exec[i];
        if (isBlank(c)) {
            if (inArgument)
                words.push_back(current);
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            QString text;
            for (++i; i < n && exec[i] != u'"'; ++i) {
                if (exec[i] == u'\\' && i + 1 < n && escapableInQuotes(exec[i + 1]))
                    ++i;
                text += exec[i];
            }
            if (i >= n)
                return std::nullopt;
            add(text, true);
        } else if (c == u'\'') {
            // Not in the format, but common in the wild and read this way by the desktops.
            const qsizetype end = exec.indexOf(u'\'', i + 1);
            if (end < 0)
                return std::nullopt;
            add(exec.mid(i + 1, end - i - 1), true);
            i = end;
        } else if (c == u'\\' && i + 1 < n) {
            add(exec[++i], false);
        } else {
            add(c, false);
        }
    }
    if (inArgument)
        words.push_back(current);
    return words;
}

bool isFileCode(QChar code) {
    return code == u'f' || code == u'F' || code == u'u' || code == u'U';
}

bool holdsFileCode(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (isFileCode(text[i + 1]))
            return true;
        ++i; // %% and the other codes
    }
    return false;
}

struct Expansion {
    const DesktopEntry& entry;
    const QStringList& paths;
    const QStringList& urls;
    bool tookFiles = false;

    // A field code in the middle of an argument gives text, never extra arguments. Inside quotes
    // the argument is most likely a shell command line (sh -c "cat %f"), so every value is
    // quoted for the shell there, as GLib does: a file name stays one word and never code.
    QString inline_(const QString& text, bool quoted) {
        auto value = [quoted](const QString& v) { return quoted ? ShellQuote(v) : v; };
        auto all = [&](const QStringList& list) {
            QStringList out;
            for (const QString& v : list)
                out << value(v);
            return out.join(u' ');
        };
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'%' || i + 1 == text.size()) {
                out += text[i];
                continue;
            }
            const QChar code = text[++i];
            switch (code.unicode()) {
            case '%':
                out += u'%';
                break;
            case 'f':
                tookFiles = true;
                out += paths.isEmpty() ? QString() : value(paths.first());
                break;
            case 'F':
                tookFiles = true;
                out += quoted ? all(paths) : paths.value(0);
                break;
            case 'u':
                tookFiles = true;
                out += urls.isEmpty() ? QString() : value(urls.first());
                break;
            case 'U':
                tookFiles = true;
                out += quoted ? all(urls) : urls.value(0);
                break;
            case 'c':
                out += value(entry.localeString(QStringLiteral("Name")));
                break;
            case 'k':
                out += value(entry.file);
                break;
            case 'i':
                out += value(entry.string(QStringLiteral("Icon")));
                break;
            default: // %d %D %n %N %v %m are deprecated, others unknown: both are dropped
                break;
            }
        }
        return out;
    }

    QStringList argument(const Word& word) {
        const QString arg = joined(word);
        if (arg == u"%f" || arg == u"%u" || arg == u"%F" || arg == u"%U") {
            tookFiles = true;
            const QStringList& list = arg.endsWith(u'f') || arg.endsWith(u'F') ? paths : urls;
            if (arg[1].isUpper())
                return list;
            return list.isEmpty() ? QStringList() : QStringList{list.first()};
        }
        // Deprecated and unknown codes leave no empty argument behind.
        if (arg.size() == 2 && arg[0] == u'%' && !QStringLiteral("%fFuUcki").contains(arg[1]))
            return {};
        if (arg == u"%i") {
            const QString icon = entry.string(QStringLiteral("Icon"));
            return icon.isEmpty() ? QStringList() : QStringList{QStringLiteral("--icon"), icon};
        }
        QString out;
        for (const Piece& piece : word)
            out += inline_(piece.text, piece.quoted);
        return {out};
    }
};

// A relative name starting with "-" would be read as an option.
QStringList notOptions(const QStringList& paths) {
    QStringList out;
    for (const QString& path : paths)
        out << (path.startsWith(u'-') ? QStringLiteral("./") + path : path);
    return out;
}

} // namespace

QString ShellQuote(const QString& text) {
    QString out = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == u'\'')
            out += QStringLiteral("'\\''");
        else
            out += c;
    }
    return out + u'\'';
}

std::optional<QStringList> SplitExec(const QString& exec) {
    const auto words = splitWords(exec);
    if (!words)
        return std::nullopt;
    QStringList args;
    for (const Word& word : *words)
        args << joined(word);
    return args;
}

std::optional<QStringList> ExecArguments(const DesktopEntry& entry, const QStringList& paths,
                                         const QStringList& urls) {
    const auto words = splitWords(entry.string(QStringLiteral("Exec")));
    if (!words || words->empty())
        return std::nullopt;
    // The program itself never comes from a file name: a document would be run as a program.
    if (holdsFileCode(joined(words->front())))
        return std::nullopt;
    const QStringList files = notOptions(paths);
    Expansion expansion{entry, files, urls};
    QStringList argv;
    for (const Word& word : *words)
        argv << expansion.argument(word);
    if (argv.isEmpty() || argv.first().isEmpty())
        return std::nullopt;
    if (!expansion.tookFiles)
        argv << files;
    return argv;
}

} // namespace sq
