// The program's own picture, the one its desktop entry names: every window and box of snapquit,
// sq5dll and sqhelp carries it.
#pragma once

#include <QIcon>

namespace sq {

QIcon ProgramIcon();

} // namespace sq
