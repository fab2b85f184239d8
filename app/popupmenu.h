// The tray icon's popup menu: About, Configure, Help, Close and the user's entries.
#pragma once

class QAction;

namespace sq {

// Opens the menu at the pointer; returns when it has closed, after running the choice.
void ShowPopupMenu();
// The entry drawn bold: the one the left double click runs; null when none.
QAction* DefaultMenuEntry();
// What choosing an entry does.
void RunMenuEntry(QAction* entry);
// Tray hosts that draw menus themselves are given this menu while the right click shows it;
// with another binding they pass the right click on, and it runs that binding.
void OfferTrayMenu();

void mnuA_Click();
void mnuHELP_Click();
// User entry k: its command is position k of Commands, compared as text.
void mnu_Click(int k);

} // namespace sq
