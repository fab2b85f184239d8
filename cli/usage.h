// The command line that snapquit, sq5dll and sqhelp share: "-h" or "--help" prints the program's
// usage, "--version" its version, each alone on the line; and the layout of a usage text.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace sq::cli {

// One line of a usage text's list: the names as the user types them ("/S", "-h, --help",
// "-n TOPIC") and what the switch does. A "\n" in what continues it on a line of its own.
struct Option {
    const char* names;
    const char* what;
};

// The lines of a program's options followed by those of -h, --help and --version, the
// descriptions lined up in one column.
QString OptionLines(std::span<const Option> options);

// "PROGRAM VERSION": the project's version.
QString VersionText(const QString& program);

// The text to print for args (the program name left off) when they ask for information: exactly
// "-h" or "--help" gives usage, exactly "--version" the version; nothing for any other line,
// which the program takes as it always has.
std::optional<QString> InformationFor(const QStringList& args, const QString& program,
                                      const QString& usage);

// Prints that text on stdout; the exit status: 0, or 1 when stdout refused it (a full disk).
int PrintInformation(const QString& text);

} // namespace sq::cli
