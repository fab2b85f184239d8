// What the running window manager is, as far as the windows need to know.
#pragma once

#include <QString>

namespace sq::x11 {

// The _NET_WM_NAME of the window manager's _NET_SUPPORTING_WM_CHECK window ("Openbox",
// "KWin"); empty when not on X11 or no EWMH window manager runs.
QString WindowManagerName();

// Whether a window manager of that name draws the title bar's "?" for windows asking for one
// (_NET_WM_CONTEXT_HELP). Few do; KWin is the one known here.
bool DrawsContextHelpButton(const QString& wmName);

} // namespace sq::x11
