// Opening the Configure window from the menu, and what its Save and Cancel do.
#pragma once

namespace sq {

// The menu's "Configure": snapshot of the Timed tab for Cancel, then the window shown modeless.
void OpenConfigure();
// Save: store and apply, arm or disarm the timed command; stand-alone, end the program.
void ConfigureSave();
// Cancel and the close box: back to the stored settings and the snapshot; stand-alone, end.
void ConfigureCancel();

} // namespace sq
