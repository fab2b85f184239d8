// The program's one tray record and the operations on its icon.
#pragma once

#include "platform/platform.h"

namespace sq {

// The record of the run, zero-filled until start-up fills it.
NotifyIconData& TrayRecord();

// Add, modify and remove the icon the record describes; results are not looked at by callers.
bool AddIcon();
bool ModifyIcon();
bool RemoveIcon();

// Removes the icon and ends the process at once: nothing is asked and nothing is stored.
[[noreturn]] void EndProgram();

} // namespace sq
