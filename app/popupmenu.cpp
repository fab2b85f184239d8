#include "app/popupmenu.h"

namespace sq {

// The menu's entries arrive with the menu itself; until then opening it shows nothing.
void ShowPopupMenu() {}

} // namespace sq
