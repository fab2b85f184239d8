/*
 * Translates between the raw bytes of INI keys and values and their text. A value is read in two
 * steps: unescape resolves quotes, escapes and commas, then variantText interprets an '@' at the
 * front of the result. IniEncodedValue goes the other way, treating the '@' first and escaping and
 * quoting after, so a change to one direction needs its match in the other. Keys use a separate
 * scheme of '\' and '%' codes, which IniKey decodes.
 */
#include "platform/store/iniescape.h"

#include "platform/store/inivariant.h"

#include <QStringDecoder>
#include <QStringList>

namespace sq {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octValue(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

void chopBlanks(QString& s, qsizetype limit) {
    while (s.size() > limit && (s.back() == u' ' || s.back() == u'\t'))
        s.chop(1);
}

// 0 means "not a simple escape". \0 itself is not listed, since unescape reads it as an octal
// number.
char simpleEscape(char c) {
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// The quoting and escapes of a value; a list when an unquoted comma is met. Blanks around an
// unquoted value do not count; after an escape or a closing quote they count again only if
// more text follows.
bool unescape(QByteArrayView raw, QString& text, QStringList& list) {
    const qsizetype n = raw.size();
    qsizetype i = 0;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    auto skipBlanks = [&] {
        while (i < n && isBlank(raw[i]))
            ++i;
    };
    skipBlanks();
    // Text before this length is safe from chopBlanks. For a\t followed by two spaces the escape
    // sets it to 2, so the spaces go and the tab that was written on purpose stays.
    qsizetype chopLimit = 0;
    // One decoder for the whole value, as QSettings has: a byte-order mark is dropped only where
    // it would be the first character decoded.
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            // A '\' with nothing after it ends the value: the text so far stands, and becomes the
            // last item if a comma came before.
            if (++i >= n)
                return isList ? (list.append(text), true) : false;
            const char e = raw[i++];
            if (const char mapped = simpleEscape(e)) {
                text += QLatin1Char(mapped);
            } else if (e == 'x' || octValue(e) >= 0) {
                const bool hex = e == 'x';
                // \x without a hex digit adds nothing, and what follows is read as ordinary text:
                // \xg gives "g".
                if (hex && (i >= n || hexValue(raw[i]) < 0)) {
                    if (i >= n)
                        return isList ? (list.append(text), true) : false;
                    chopLimit = text.size();
                    continue;
                }
                char16_t value = hex ? 0 : char16_t(octValue(e));
                while (i < n && (hex ? hexValue(raw[i]) : octValue(raw[i])) >= 0) {
                    // Any number of digits is taken and the low 16 bits are kept, so \x12345 ends
                    // as 0x2345. This greed is why IniEncodedValue must guard the character after
                    // a number.
                    value = char16_t((value << (hex ? 4 : 3)) +
                                     (hex ? hexValue(raw[i]) : octValue(raw[i])));
                    ++i;
                }
                text += QChar(value);
            } else if (e == '\n' || e == '\r') {
                // An escaped line break adds no text; two different break characters in a row
                // count as one break.
                if (i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks(text, chopLimit);
            isList = true;
            list.append(text);
            text.clear();
            // Quoting and the chop limit belong to one item, so both start afresh after the comma.
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            // Starting at i + 1 takes at least one byte, which also carries a comma inside quotes
            // through as text. The bytes that stop the run are ASCII, so no UTF-8 sequence is cut.
            qsizetype j = i + 1;
            while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            text += fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopBlanks(text, chopLimit);
    if (isList)
        list.append(text);
    return isList;
}

// Items of "@Rect(1 2 3 4)" and the like, counted as QSettings splits them.
int argCount(const QString& s, qsizetype open) {
    int count = 0;
    for (qsizetype i = open + 1; i < s.size(); ++i)
        if (s[i] == u')' || s[i] == u' ')
            ++count;
    return count;
}

QString variantText(const QString& s) {
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(s.mid(11, s.size() - 12).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return s.mid(8, s.size() - 9);
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            // The two forms differ in prefix length, 9 or 10, and in the stream version their
            // bytes are read with.
            const bool dateTime = s.at(1) == u'D';
            return IniVariantText(s.mid(dateTime ? 10 : 9).toLatin1(),
                                  dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        }
        // A rectangle, size or point is no text; with the wrong count of numbers it is
        // just the text it is.
        if ((s.startsWith(QLatin1String("@Rect(")) && argCount(s, 5) == 4) ||
            (s.startsWith(QLatin1String("@Size(")) && argCount(s, 5) == 2) ||
            (s.startsWith(QLatin1String("@Point(")) && argCount(s, 6) == 2))
            return QString();
        if (s == QLatin1String("@Invalid()"))
            return QString();
    }
    // Undoes the '@' that IniEncodedValue puts in front: "@@Size(1 2)" matches none of the forms
    // above and reads as the text "@Size(1 2)".
    if (s.startsWith(QLatin1String("@@")))
        return s.mid(1);
    return s;
}

bool isHexDigitChar(char16_t c) {
    // Without the range check the cast would drop the high byte, and U+0141 would pass as 'A'.
    return c < 0x80 && hexValue(char(c)) >= 0;
}

} // namespace

QString IniKey(QByteArrayView raw) {
    const QString decoded = QString::fromUtf8(raw);
    const qsizetype n = decoded.size();
    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        // A '%' at the very end has no digits to read and stays as it is; the check also keeps
        // decoded[i + 1] within the text.
        if (c != u'%' || i == n - 1) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = decoded[i + 1] == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const int digits = wide ? 4 : 2;
        bool ok = first + digits <= n;
        char16_t value = 0;
        for (int d = 0; ok && d < digits; ++d) {
            const QChar h = decoded[first + d];
            const int v = h.unicode() < 0x80 ? hexValue(char(h.unicode())) : -1;
            ok = v >= 0;
            value = char16_t(value * 16 + v);
        }
        // A malformed code is kept as text: only the '%' is consumed and the rest is read again as
        // usual, so "%zz" stays "%zz".
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(value);
        i = first + digits;
    }
    return out;
}

QString IniValue(QByteArrayView raw) {
    QString text;
    QStringList list;
    // A list has no single text: QSettings gives "" for it.
    if (unescape(raw, text, list))
        return QString();
    return variantText(text);
}

QByteArray IniEncodedValue(const QString& value) {
    QString s = value;
    // A text with a NUL is wrapped, and variantText strips the wrapper by length, so an '@' at its
    // start needs no doubling there.
    if (s.contains(QChar::Null))
        s = QStringLiteral("@String(") + s + u')';
    else if (s.startsWith(u'@'))
        s.prepend(u'@');

    QByteArray out;
    QString plain;
    // Plain characters are collected and converted together, because half of a surrogate pair has
    // no UTF-8 form of its own. It must run before an escape is added, or the order would change.
    auto flush = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        // Unquoted, a ';' would start a comment in classify and a ',' would turn the value into a
        // list that reads as "".
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // After a numeric escape a hex digit would read as part of it.
        if (escapeNextIfHex && isHexDigitChar(c)) {
            flush();
            // The flag stays set, since this is a numeric escape too: U+0001 followed by "ab" is
            // written \x1\x61\x62.
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        const char* named = nullptr;
        switch (c) {
        case '\0':
            named = "\\0";
            escapeNextIfHex = true;
            break;
        case '\a':
            named = "\\a";
            break;
        case '\b':
            named = "\\b";
            break;
        case '\f':
            named = "\\f";
            break;
        case '\n':
            named = "\\n";
            break;
        case '\r':
            named = "\\r";
            break;
        case '\t':
            named = "\\t";
            break;
        case '\v':
            named = "\\v";
            break;
        case '"':
            named = "\\\"";
            break;
        case '\\':
            named = "\\\\";
            break;
        default:
            break;
        }
        if (named) {
            flush();
            out += named;
        } else if (c <= 0x1F || c == 0xFEFF) {
            // QSettings writes a U+FEFF as it is, and then reads it as a byte-order mark to drop
            // where it comes first: as a number it always reads back.
            flush();
            out += "\\x" + QByteArray::number(c, 16);
            escapeNextIfHex = true;
        } else {
            plain += qc;
        }
    }
    flush();
    // Blanks at the ends would be stripped on reading unless quoted. Testing for spaces is enough,
    // as a tab has already become \t; the last flush must come first so that out is complete.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

} // namespace sq
