// Start-up: from the process start to the icon sitting idle in the tray.
#pragma once

namespace sq {

class TaskBarMenu;

void StartUp(TaskBarMenu& tbm);

// Fills the tray record for the icon's first display, with the loading look.
void FillTrayRecord(TaskBarMenu& tbm, const char* tip);

} // namespace sq
