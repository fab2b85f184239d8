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
bool RemoveIcon() {
    return platform().notifyIcon(NIM::Delete, TrayRecord());
}

void EndProgram() {
    RemoveIcon();
    platform().endProcess();
    std::abort(); // endProcess does not return; this keeps the promise if a platform breaks it
}

} // namespace sq
