/*
 * Finds a process's name through /proc and sorts hosts by exact name, with unknown or empty names
 * as Other.
 */
#include "platform/sni/hostkind.h"

#include <QFile>

namespace sq::sni {

HostKind HostKindOfProcess(const QString& name) {
    if (name == QLatin1String("gnome-shell"))
        return HostKind::GnomeShell;
    if (name == QLatin1String("kded5") || name == QLatin1String("plasmashell"))
        return HostKind::Plasma;
    return HostKind::Other;
}

QString ProcessName(uint32_t pid) {
    if (pid == 0)
        return {};
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // The kernel ends the name with a newline, which would defeat the exact comparisons above.
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace sq::sni
