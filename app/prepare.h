// What the first popup menu and the first Configure window need is made ahead, so that neither
// keeps the user waiting, without the idle program holding more than a little extra memory:
// while the program waits after its start, only the fonts every caption needs; the Configure
// window once a menu is about to show (ours, or a tray host's), which leaves the user's
// reading of the menu for it.
#pragma once

namespace sq {

// Loads the fonts a little after the start, once, when the program would otherwise wait.
void PrepareWhileIdle();
// The program's font and its bold (the menu's default entry), found and opened.
void PrepareFonts();
// Makes the Configure window soon after a menu opens, unless it is made already.
void PrepareConfigureSoon();
// Makes it now: built, fitted, polished, its window-system part made, and drawn once off the
// screen (which fills the caches of glyphs and style pictures). Hidden, it stays hidden.
void PrepareConfigure();

} // namespace sq
