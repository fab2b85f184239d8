// Desktop entry files (.desktop): the [Desktop Entry] group and its Exec key, read as the
// freedesktop Desktop Entry format describes them, so a launcher starts as the desktop would.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace sq {

struct DesktopEntry {
    QString file;                // where it was read from
    QMap<QString, QString> keys; // raw values of [Desktop Entry], localised keys included

    // The value with its escapes (\s \n \t \r \\) undone; "" when absent.
    QString string(const QString& key) const;
    // Name[ll_CC], Name[ll], then Name, for the current locale.
    QString localeString(const QString& key) const;
    bool boolean(const QString& key) const;
    // A ;-separated list (MimeType, Categories).
    QStringList list(const QString& key) const;
};

// nullopt when the file cannot be read or has no [Desktop Entry] group.
std::optional<DesktopEntry> ReadDesktopEntry(const QString& file);

QString UnescapeDesktopString(const QString& raw);

// text in single quotes for a POSIX shell, each ' written as '\''.
QString ShellQuote(const QString& text);

// Splits an Exec value (already unescaped) into arguments by its quoting rules; nullopt when a
// quote is left open.
std::optional<QStringList> SplitExec(const QString& exec);

// The argv to start for entry on the given files (paths for %f %F, URLs for %u %U). Field
// codes standing alone are replaced by as many arguments as they stand for (none for an empty
// list); %i gives "--icon" and the icon, %c the name, %k the entry's file; the deprecated codes
// are dropped. A code inside a longer argument gives text; where that text was quoted in the
// Exec line, each value is quoted for the shell (ShellQuote). A relative path starting with
// "-" is passed as "./-..." so it never reads as an option. Files for an Exec without a file
// field code are added at the end. nullopt when the Exec key is missing, empty or badly quoted,
// or when the program itself would come from a file field code.
std::optional<QStringList> ExecArguments(const DesktopEntry& entry, const QStringList& paths,
                                         const QStringList& urls);

} // namespace sq
