// The store file as lines: what each line is, the values of keys, and an edit that changes only
// the values of the keys it is given and keeps every other byte where it was.
#pragma once

#include "platform/platform.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sq {

struct IniLine {
    enum Kind { Blank, Comment, Section, Entry, Unparsed };
    Kind kind = Unparsed;
    qsizetype start = 0; // first byte of the line
    qsizetype end = 0;   // one past its last byte, before the line break
    qsizetype next = 0;  // one past the line break
    // The group with a final '/' ("" for General): a Section's own, or an Entry's.
    QString group;
    // Entry: the key with its group in front ("Configuration/sqpop0").
    QString name;
    qsizetype rawStart = 0; // Entry: every byte of the value, as read
    qsizetype rawEnd = 0;
    qsizetype valueStart = 0; // Entry: the value's bytes, blanks around it left out, as edited
    qsizetype valueEnd = 0;
};

struct IniDoc {
    QByteArray bytes;
    std::vector<IniLine> lines;
    // A store this program can edit: text (no NUL byte) that holds the section of the
    // program's settings, or that is nothing but INI lines. Anything else (a binary file, a
    // user's notes behind a link) is not the program's to rewrite.
    bool understood = false;
};

// Lines split at "\n", "\r\n" and "\r", a UTF-8 byte-order mark kept out of the first line. A
// line the INI syntax cannot take whole (an unclosed quote, a '\' at its end, no "=") is
// Unparsed and belongs to no key. section: the program's own, for `understood`.
IniDoc ParseIni(QByteArray bytes, const QString& section);

// The value of section/key; the last line of that key wins, as in QSettings. "" when absent.
QString IniRead(const IniDoc& doc, const QString& section, const QString& key);

// The bytes with every line of each key set to its value, and the keys not there yet added at
// the end of the section's last group of lines (the section appended when there is none).
QByteArray IniEdit(const IniDoc& doc, const QString& section, const SettingValues& values);

} // namespace sq
