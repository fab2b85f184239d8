#include "platform/sni/hostkind.h"

#include <QFile>

namespace sq::sni {

HostKind HostKindOfProcess(const QString& name) {
    return name == QLatin1String("gnome-shell") ? HostKind::GnomeShell : HostKind::Other;
}

QString ProcessName(uint32_t pid) {
    if (pid == 0)
        return {};
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace sq::sni
