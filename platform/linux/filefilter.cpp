// The classic filter text as Qt name filters.
#include "platform/linux/filedialog.h"

#include <QRegularExpression>

namespace sq {

// ShowOpenFileDialog compares the chosen filter with this whole text to switch the narrowing on.
// Qt takes the last parentheses, (*), as the pattern.
const QString kHostProgramsFilter =
    QStringLiteral("Programs (executable files, *.desktop, *.sh) (*)");

namespace {

bool asksForWindowsPrograms(const QStringList& patterns) {
    static const QStringList windowsOnly{QStringLiteral("*.exe"), QStringLiteral("*.bat"),
                                         QStringLiteral("*.com"), QStringLiteral("*.pif"),
                                         QStringLiteral("*.lnk"), QStringLiteral("*.scr")};
    // Without this the loop below would answer true for an empty list.
    if (patterns.isEmpty())
        return false;
    for (const QString& p : patterns)
        if (!windowsOnly.contains(p.toLower()))
            return false;
    return true;
}

// "All Files (*.*)" -> "All Files": the patterns are written again from the pattern part.
QString withoutPatternList(const QString& name) {
    // The last parentheses go only if they hold a * or ?, so "Photos (raw)" keeps its name.
    static const QRegularExpression tail(QStringLiteral("\\s*\\([^()]*[*?][^()]*\\)\\s*$"));
    return QString(name).remove(tail).trimmed();
}

} // namespace

DialogFilters ConvertFilter(const QString& filter) {
    DialogFilters out;
    const QStringList parts = filter.split(u'|');
    bool hostAdded = false;
    // Names and patterns alternate; value() gives an empty text when the last name has no pattern
    // part.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts.value(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                patterns << (t == u"*.*" ? QStringLiteral("*") : t);
        }
        QString name = withoutPatternList(parts[i]);
        if (patterns.isEmpty() && name.isEmpty())
            continue;
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        if (name.isEmpty())
            name = patterns.join(u' ');
        out.filters << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
        if (!hostAdded && asksForWindowsPrograms(patterns)) {
            hostAdded = true;
            // Only the first filter written moves the choice: "Programs|*.exe|All|*.*" gives
            // Programs, the host programs, All, with index 1 selected. If *.exe came second,
            // selected would stay 0.
            if (out.filters.size() == 1)
                out.selected = 1;
            out.filters << kHostProgramsFilter;
        }
    }
    if (out.filters.isEmpty())
        out.filters << QStringLiteral("All Files (*)");
    return out;
}

bool IsHostProgram(const QFileInfo& file) {
    if (file.isDir())
        return true;
    if (!file.isFile())
        return false;
    // The suffix comparison is case-sensitive: run.sh passes without the execute right, run.SH
    // does not.
    return file.isExecutable() || file.suffix() == u"desktop" || file.suffix() == u"sh";
}

} // namespace sq
