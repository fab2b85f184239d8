#include "app/tray.h"

#include <cstdlib>

namespace sq {

NotifyIconData& TrayRecord() {
    static NotifyIconData nid;
    return nid;
}

bool AddIcon() {
    return platform().notifyIcon(NIM::Add, TrayRecord());
}
bool ModifyIcon() {
    return platform().notifyIcon(NIM::Modify, TrayRecord());
}
// Without its icon the copy no longer stands for the session's: a plain start may show one
// again (after "/C", say).
bool RemoveIcon() {
    const bool removed = platform().notifyIcon(NIM::Delete, TrayRecord());
    platform().releaseSessionIcon();
    return removed;
}

void EndProgram() {
    RemoveIcon();
    platform().endProcess();
    std::abort(); // endProcess does not return; this keeps the promise if a platform breaks it
}

} // namespace sq
