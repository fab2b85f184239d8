// Which program serves the StatusNotifierWatcher: hosts report clicks differently, and the one
// in GNOME Shell (its AppIndicator extension) needs things others do not.
#pragma once

#include <QString>

#include <cstdint>

namespace sq::sni {

enum class HostKind {
    Other,
    // One Activate per double click, its own menu on a single click and on the right click
    // (never ContextMenu), and no icon at all for an item without a Menu.
    GnomeShell,
    // kded5's watcher: Plasma re-reads every property on each change signal.
    Plasma,
};

// From the process name (/proc/PID/comm) of the watcher's owner.
HostKind HostKindOfProcess(const QString& name);
// The name of process pid, empty when it cannot be read (gone, another pid namespace).
QString ProcessName(uint32_t pid);

} // namespace sq::sni
