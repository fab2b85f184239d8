// The store file as lines: what each line is, the values of keys, and an edit that changes only
// the values of the keys it is given and keeps every other byte where it was.
#pragma once

#include "platform/platform.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sq {

// One line, in a few bytes: a store can hold a great many lines the program does not own.
struct IniLine {
    enum Kind : qint8 { Blank, Comment, Section, Entry, Unparsed };
    Kind kind = Unparsed;
    bool inSection = false; // the program's section, or a line of it
    qint32 start = 0;       // first byte of the line
    qint32 end = 0;         // one past its last byte, before the line break
    qint32 next = 0;        // one past the line break
    // Entry of the program's section: its key in IniDoc::keys; else -1.
    qint32 key = -1;
    qint32 rawStart = 0; // Entry: every byte of the value, as read
    qint32 rawEnd = 0;
    qint32 valueStart = 0; // Entry: the value's bytes, blanks around it left out, as edited
    qint32 valueEnd = 0;
};

struct IniDoc {
    QByteArray bytes;
    std::vector<IniLine> lines;
    // The keys of the program's section, decoded as QSettings reads them.
    std::vector<QString> keys;
    // A store this program can edit: text (no NUL byte) that holds the section of the
    // program's settings, or that is nothing but INI lines. Anything else (a binary file, a
    // user's notes behind a link, a file of 2 GB or more) is not the program's to rewrite.
    bool understood = false;
    QString section; // the one parsed for

    // The key of an Entry in the program's section; a null text for any other line.
    QString keyOf(const IniLine& line) const {
        return line.key < 0 ? QString() : keys[size_t(line.key)];
    }
};

// Lines split at "\n", "\r\n" and "\r", a UTF-8 byte-order mark kept out of the first line. A
// line the INI syntax cannot take whole (an unclosed quote, a '\' at its end, no "=") is
// Unparsed and belongs to no key. section: the program's own, whose keys are read and edited.
IniDoc ParseIni(QByteArray bytes, const QString& section);

// The value of section/key (section: the one the document was parsed for); the last line of
// that key wins, as in QSettings. "" when absent.
QString IniRead(const IniDoc& doc, const QString& section, const QString& key);

// The bytes with every line of each key set to its value, and the keys not there yet added at
// the end of the section's last group of lines (the section appended when there is none).
QByteArray IniEdit(const IniDoc& doc, const QString& section, const SettingValues& values);

} // namespace sq
