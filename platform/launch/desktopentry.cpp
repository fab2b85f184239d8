/*
 * Reads an entry file into a map of raw values and decodes them only when a caller asks.
 * ReadDesktopEntry stores in keys the trimmed text after "="; string, localeString and list pass
 * it through UnescapeDesktopString on the way out, while boolean compares it raw. Values put into
 * keys must therefore still carry their escapes, or they would be unescaped twice.
 */
#include "platform/launch/desktopentry.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>

namespace sq {

namespace {

// A header without its closing bracket gives a null string, which matches no group, so the lines
// under it are skipped.
QString groupName(const QString& line) {
    if (line.startsWith(u'[') && line.endsWith(u']'))
        return line.mid(1, line.size() - 2);
    return QString();
}

} // namespace

std::optional<DesktopEntry> ReadDesktopEntry(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    DesktopEntry entry;
    entry.file = file;
    bool inGroup = false;
    bool seen = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first [Desktop Entry] header opens the group; a repeat finds seen already
            // set. This has to come before seen is updated, or the first header would shut itself
            // out.
            inGroup = groupName(line) == u"Desktop Entry" && !seen;
            seen = seen || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Drops lines without "=" (-1) as well as those with an empty key (0).
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first of two equal keys holds, as in the desktop's own readers.
        if (!entry.keys.contains(key))
            entry.keys.insert(key, line.mid(eq + 1).trimmed());
    }
    if (!seen)
        return std::nullopt;
    return entry;
}

// A single pass, so what one escape yields is never read as the start of another: the raw text \\s
// becomes \s, not a backslash and a blank.
QString UnescapeDesktopString(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default: // not an escape of this format: kept for the next reader (Exec quoting, lists)
            out += c;
            out += next;
        }
    }
    return out;
}

QString DesktopEntry::string(const QString& key) const {
    return UnescapeDesktopString(keys.value(key));
}

QString DesktopEntry::localeString(const QString& key) const {
    const QString locale = QLocale().name(); // ll_CC
    const QString lang = locale.section(u'_', 0, 0);
    for (const QString& k : {key + u'[' + locale + u']', key + u'[' + lang + u']'}) {
        // Presence decides, not content: a localised key with an empty value gives "" and does not
        // fall back.
        if (keys.contains(k))
            return UnescapeDesktopString(keys.value(k));
    }
    return string(key);
}

bool DesktopEntry::boolean(const QString& key) const {
    const QString v = keys.value(key);
    // Case counts, and an absent key reads as false.
    return v == u"true" || v == u"1";
}

QStringList DesktopEntry::list(const QString& key) const {
    QStringList out;
    for (const QString& item : string(key).split(u';', Qt::SkipEmptyParts)) {
        const QString t = item.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

} // namespace sq
