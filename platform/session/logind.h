// The names of systemd's login manager on the system bus, for the program and its companion.
#pragma once

#include <QString>

namespace sq::logind {

inline const QString kService = QStringLiteral("org.freedesktop.login1");
inline const QString kPath = QStringLiteral("/org/freedesktop/login1");
inline const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace sq::logind
