/*
 * Answers a command line that only asks about the program itself. InformationFor picks the text
 * for such a line, and PrintInformation writes it to stdout and turns the outcome into an exit
 * status. OptionLines lays out the option list of a usage text.
 */
#include "cli/usage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace sq::cli {

namespace {

constexpr std::array<Option, 2> kInformation{{
    {"-h, --help", "print this text and end"},
    {"--version", "print the version and end"},
}};

} // namespace

QString OptionLines(std::span<const Option> options) {
    std::vector<Option> all(options.begin(), options.end());
    all.insert(all.end(), kInformation.begin(), kInformation.end());
    // Counted in characters over the names of both lists. With "-h, --help" (10) the longest,
    // descriptions start after 2 + 10 + 2 = 14 columns, and so do their continuation lines.
    qsizetype width = 0;
    for (const Option& o : all)
        width = std::max(width, QString::fromUtf8(o.names).size());
    const QString indent(2 + width + 2, u' ');
    QString text;
    for (const Option& o : all) {
        const QStringList lines = QString::fromUtf8(o.what).split(u'\n');
        text += QStringLiteral("  ") + QString::fromUtf8(o.names).leftJustified(width + 2) +
                lines.first() + u'\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += indent + lines[i] + u'\n';
    }
    return text;
}

QString VersionText(const QString& program) {
    return program + QStringLiteral(" " SNAPQUIT_VERSION "\n");
}

std::optional<QString> InformationFor(const QStringList& args, const QString& program,
                                      const QString& usage) {
    // "-h" beside another argument is no request for information.
    if (args.size() != 1)
        return std::nullopt;
    if (args[0] == u"-h" || args[0] == u"--help")
        return usage;
    if (args[0] == u"--version")
        return VersionText(program);
    return std::nullopt;
}

int PrintInformation(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), stdout) ==
                         static_cast<size_t>(bytes.size());
    // stdout may be buffered, so a full disk can show only at the flush.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace sq::cli
