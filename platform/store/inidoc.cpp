/*
 * Splits the bytes of an INI store into lines that remember their byte offsets, looks keys up
 * through those lines, and builds an edited copy by splicing new values between stretches of the
 * old bytes. ParseIni walks the bytes and has classify judge one line at a time; keys of the
 * wanted section go into IniDoc::keys, and a line refers to its key by index. IniRead and IniEdit
 * rely on those offsets, so IniDoc::bytes must stay as it was parsed.
 */
#include "platform/store/inidoc.h"

#include "platform/store/iniescape.h"

#include <algorithm>
#include <limits>

namespace sq {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// [General] holds the keys that have no group, so it becomes the empty name; [%General] is a group
// really called General and gives "General/". The closing '/' lets ParseIni compare the result
// with section + '/'.
QString groupName(QByteArrayView raw) {
    const QByteArrayView name = raw.trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + u'/';
    return IniKey(name) + u'/';
}

// One line between start and end, read as QSettings reads a line, except that a line never
// runs on into the next: an open quote or a final '\' leaves it Unparsed.
// A Section's name goes to group, an Entry's raw key to key.
IniLine classify(const QByteArray& b, qsizetype start, qsizetype end, QString& group,
                 QByteArrayView& key) {
    // The kind starts as Unparsed, so the returns below that set no kind reject the line.
    IniLine line;
    line.start = qint32(start);
    line.end = qint32(end);
    qsizetype s = start;
    while (s < end && isBlank(b[s]))
        ++s;
    if (s == end) {
        line.kind = IniLine::Blank;
        return line;
    }
    if (b[s] == ';' || b[s] == '#') {
        line.kind = IniLine::Comment;
        return line;
    }
    bool inQuotes = false;
    qsizetype equals = -1;
    qsizetype logicalEnd = end;
    qsizetype i = s;
    while (i < end) {
        const char c = b[i++];
        if (c == '=' && !inQuotes && equals < 0) {
            equals = i - 1;
        } else if (c == '\\') {
            if (i == end)
                return line; // QSettings would join the next line to it
            // The character after a '\' is stepped over unseen: \" neither opens nor closes a
            // quote, and \; starts no comment.
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && !inQuotes) {
            logicalEnd = i - 1; // the rest of the line is a comment
            break;
        }
    }
    if (inQuotes)
        return line;
    const QByteArrayView logical(b.constData() + s, logicalEnd - s);
    if (logical.startsWith('[')) {
        const qsizetype close = logical.indexOf(']');
        line.kind = IniLine::Section;
        // Without a ']' the name runs to the logical end. In "[App] x" the bracket is at 4, so the
        // 3 bytes from 1 on are the name.
        group = groupName(logical.sliced(1, (close < 0 ? logical.size() : close) - 1));
        return line;
    }
    if (equals < 0)
        return line;
    line.kind = IniLine::Entry;
    key = QByteArrayView(b.constData() + s, equals - s).trimmed();
    // In "size = 12 ; px" the '=' is at 5 and the ';' at 10: the raw range is 6 to 10, the value
    // range 7 to 9, and an edit replaces just "12".
    qsizetype vs = equals + 1;
    qsizetype ve = logicalEnd;
    line.rawStart = qint32(vs);
    line.rawEnd = qint32(ve);
    // Trailing blanks go first, so a value of nothing but blanks shrinks to an empty range right
    // after the '=', and an edit inserts there.
    while (ve > vs && isBlank(b[ve - 1]))
        --ve;
    while (vs < ve && isBlank(b[vs]))
        ++vs;
    line.valueStart = qint32(vs);
    line.valueEnd = qint32(ve);
    return line;
}

// The reverse of IniKey, one UTF-16 unit at a time: a space becomes %20, U+20AC becomes %U20AC,
// and a character outside the BMP becomes two %U codes that IniKey puts side by side again.
QByteArray encodedKey(const QString& key) {
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/')
            out += '\\';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-' || c == '.')
            out += char(c);
        else if (c <= 0xFF)
            out += '%' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
        else
            out += "%U" + QByteArray::number(c, 16).rightJustified(4, '0').toUpper();
    }
    return out;
}

QByteArray lineBreakOf(const IniDoc& doc) {
    for (const IniLine& l : doc.lines)
        if (l.next > l.end)
            return doc.bytes.mid(l.end, l.next - l.end);
    return "\n";
}

} // namespace

IniDoc ParseIni(QByteArray bytes, const QString& section) {
    IniDoc doc;
    doc.bytes = std::move(bytes);
    doc.section = section;
    const QByteArray& b = doc.bytes;
    // Offsets are kept as qint32, so a larger file cannot be described. The early return leaves no
    // lines and understood false.
    if (b.contains('\0') || b.size() >= std::numeric_limits<qint32>::max())
        return doc;
    const qsizetype n = b.size();
    doc.lines.reserve(size_t(b.count('\n') + b.count('\r') + 1));
    const QString ours = section + u'/';
    // The mark belongs to no line, yet IniEdit keeps it, as it copies whatever lies before the
    // first change.
    qsizetype pos = b.startsWith("\xef\xbb\xbf") ? 3 : 0;
    bool inSection = false;
    bool hasSection = false;
    bool allIni = true;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && b[end] != '\n' && b[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < n)
            next += (b[next] == '\r' && next + 1 < n && b[next + 1] == '\n') ? 2 : 1;
        QString group;
        QByteArrayView key;
        IniLine line = classify(b, pos, end, group, key);
        line.next = qint32(next);
        if (line.kind == IniLine::Section) {
            // Each header decides anew, so a section split over several groups is gathered from
            // all of them.
            inSection = group == ours;
            hasSection = hasSection || inSection;
        }
        line.inSection = inSection;
        if (line.kind == IniLine::Entry && inSection) {
            // The index is taken before the push and so names the new element. A repeated key gets
            // one element per line.
            line.key = qint32(doc.keys.size());
            doc.keys.push_back(IniKey(key));
        }
        allIni = allIni && line.kind != IniLine::Unparsed;
        doc.lines.push_back(line);
        pos = next;
    }
    // Having the section outweighs Unparsed lines; without it a single one rejects the file. Empty
    // bytes have none and pass, which is how a new store begins.
    doc.understood = hasSection || allIni;
    return doc;
}

QString IniRead(const IniDoc& doc, const QString& section, const QString& key) {
    if (section != doc.section)
        return QString();
    for (auto it = doc.lines.rbegin(); it != doc.lines.rend(); ++it)
        if (it->key >= 0 && doc.keys[size_t(it->key)] == key)
            return IniValue(
                QByteArrayView(doc.bytes).sliced(it->rawStart, it->rawEnd - it->rawStart));
    return QString();
}

QByteArray IniEdit(const IniDoc& doc, const QString& section, const SettingValues& values) {
    const QByteArray& b = doc.bytes;
    const bool ours = section == doc.section;

    // Offsets into the old bytes; from equal to to is a pure insertion.
    struct Change {
        qsizetype from;
        qsizetype to;
        QByteArray bytes;
    };
    std::vector<Change> changes;
    std::vector<std::pair<QString, QByteArray>> missing;
    for (const auto& [key, value] : values) {
        const QByteArray encoded = IniEncodedValue(value);
        bool found = false;
        // Every line of the key takes the value, so no reader can see an older one.
        for (const IniLine& l : doc.lines) {
            if (ours && l.key >= 0 && doc.keys[size_t(l.key)] == key) {
                changes.push_back({l.valueStart, l.valueEnd, encoded});
                found = true;
            }
        }
        if (!found)
            missing.emplace_back(key, encoded);
    }

    QByteArray added;
    if (!missing.empty()) {
        // After the last line of the section's last group, or a new section at the end.
        const IniLine* after = nullptr;
        bool inGroup = false;
        // Only headers and entries move the mark, so comments and blank lines that trail the group
        // stay below the added keys.
        for (const IniLine& l : doc.lines) {
            if (l.kind == IniLine::Section) {
                inGroup = ours && l.inSection;
                if (inGroup)
                    after = &l;
            } else if (inGroup && l.kind == IniLine::Entry) {
                after = &l;
            }
        }
        qsizetype at = b.size();
        QByteArray head;
        const IniLine* last = doc.lines.empty() ? nullptr : &doc.lines.back();
        // New lines take the break of the line they follow: another kind could merge with it
        // ("\r" then "\n" is one break) and move every line after.
        const IniLine* before = after ? after : last;
        const QByteArray eol = before && before->next > before->end
                                   ? b.mid(before->end, before->next - before->end)
                                   : lineBreakOf(doc);
        for (const auto& [key, encoded] : missing)
            added += encodedKey(key) + '=' + encoded + eol;
        if (after) {
            at = after->next;
            // The file ends in this line without a break; unless it is finished first, the new key
            // would become part of it.
            if (after->next == after->end)
                head = eol;
        } else {
            // After "[Other]\nx=1" the first break ends the open line and the second leaves a
            // blank line before the new header.
            if (last && last->next == last->end)
                head += eol;
            if (last && last->kind != IniLine::Blank)
                head += eol;
            head += '[' + encodedKey(section) + ']' + eol;
        }
        // A lone CR before an LF would merge with it into one line break, and the blank line
        // after would be gone.
        if (eol == "\r" && at < b.size() && b[at] == '\n')
            added += '\n';
        changes.push_back({at, at, head + added});
    }

    // Missing keys may be inserted ahead of values changed further down, and the copy below only
    // moves forward: changes must be in order and must not overlap.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& x, const Change& y) { return x.from < y.from; });
    QByteArray out;
    out.reserve(b.size() + added.size() + 64);
    qsizetype pos = 0;
    for (const Change& c : changes) {
        out += QByteArrayView(b).sliced(pos, c.from - pos);
        out += c.bytes;
        pos = c.to;
    }
    out += QByteArrayView(b).sliced(pos);
    return out;
}

} // namespace sq
