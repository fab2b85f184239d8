// Which window system the session runs on, for the few services that differ between them.
#pragma once

namespace sq {

// Qt's Wayland platform ("wayland", "wayland-egl"): no global positions, no stacking requests,
// popups only on a surface of our own.
bool OnWayland();

// Under Wayland, notes from now on whether any window of ours has had the user's pointer or
// keys: only then does Qt hang a popup on one (it needs an input of ours to ask for the grab).
void WatchForInput();
bool HadInput();

} // namespace sq
