/*
 * Resets what a minimized showing left on a window, so that its next map starts it normally.
 * ForgetIconic checks that Qt runs on xcb and borrows Qt's connection, then NormalInitialState and
 * DropHidden each read one property, alter a copy and write it back whole. Their writes are queued
 * in order and sent by a single flush at the end. No state is kept between calls.
 */
#include "platform/x11/windowstate.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace sq::x11 {

namespace {

// ICCCM 4.1.2.4: WM_HINTS is nine CARD32s; flags first, initial_state third.
constexpr uint32_t kStateHint = 1u << 1;
constexpr uint32_t kNormalState = 1;
constexpr int kHintsLength = 9;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // The 0 lets the server create a name it does not have yet, so None here means that the
    // request itself failed.
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : XCB_NONE;
}

PropertyReply Get(xcb_connection_t* c, uint32_t window, xcb_atom_t property, xcb_atom_t type) {
    return PropertyReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
}

void NormalInitialState(xcb_connection_t* c, uint32_t window) {
    uint32_t hints[kHintsLength] = {};
    const PropertyReply r = Get(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    if (r && r->format == 32) {
        // The reply's length is in bytes: 36 bytes make nine words, 32 make eight and leave the
        // last hint zero. The minimum keeps a longer property from running past the array.
        const int n = std::min(kHintsLength, xcb_get_property_value_length(r.get()) / 4);
        std::copy_n(static_cast<const uint32_t*>(xcb_get_property_value(r.get())), n, hints);
    }
    // The flag must go with the value, as a window manager ignores initial_state without it. Flags
    // and fields read above stay.
    hints[0] |= kStateHint;
    hints[2] = kNormalState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kHintsLength, hints);
}

// A withdrawn window's _NET_WM_STATE is the client's to write (EWMH); keep every other state.
void DropHidden(xcb_connection_t* c, uint32_t window) {
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t hidden = Atom(c, "_NET_WM_STATE_HIDDEN");
    if (state == XCB_NONE || hidden == XCB_NONE)
        return;
    const PropertyReply r = Get(c, window, state, XCB_ATOM_ATOM);
    // A window without the property gives a reply of format 0 and is left alone.
    if (!r || r->format != 32)
        return;
    const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    std::vector<xcb_atom_t> atoms(first, first + xcb_get_property_value_length(r.get()) / 4);
    const auto kept = std::remove(atoms.begin(), atoms.end(), hidden);
    if (kept == atoms.end())
        return;
    atoms.erase(kept, atoms.end());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

} // namespace

void ForgetIconic(uint32_t window) {
    if (!window || !qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    NormalInitialState(c, window);
    DropHidden(c, window);
    xcb_flush(c);
}

} // namespace sq::x11
