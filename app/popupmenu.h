// The tray icon's popup menu.
#pragma once

namespace sq {

// Opens the menu at the pointer; returns when it has closed.
void ShowPopupMenu();

} // namespace sq
