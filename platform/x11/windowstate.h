// What the window manager reads from a window before it maps it: a minimize left there by an
// earlier showing.
#pragma once

#include <cstdint>

namespace sq::x11 {

// For a withdrawn (unmapped) top-level window: WM_HINTS' initial state back to normal and
// _NET_WM_STATE_HIDDEN dropped, so the next map shows the window instead of iconifying it.
// Qt writes the iconic state when it minimizes a window and clears it only when it restores the
// window itself, not when the window manager did.
void ForgetIconic(uint32_t window);

} // namespace sq::x11
