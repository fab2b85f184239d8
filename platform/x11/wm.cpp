/*
 * Finds the window manager's name by following the EWMH check window: the root names a window,
 * that window must name itself, and its title is the answer. A step that finds nothing ends in an
 * empty string. Nothing is cached, so each call waits for several replies from the server and
 * notices a manager replaced since the last one.
 */
#include "platform/x11/wm.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace sq::x11 {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Asks for existing atoms only. A name that no client has used yet gives None, which
// WindowManagerName takes as no manager to name.
xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : XCB_NONE;
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                         xcb_atom_t type) {
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 256), nullptr));
}

// Copies the id out, so the callers below can pass the pointer of a temporary Reply that is freed
// at the end of the same expression.
xcb_window_t WindowIn(const xcb_get_property_reply_t* r) {
    if (!r || r->format != 32 || xcb_get_property_value_length(r) < 4)
        return XCB_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
}

} // namespace

QString WindowManagerName() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t check = Intern(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t name = Intern(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Intern(c, "UTF8_STRING");
    if (!screen || check == XCB_NONE || name == XCB_NONE || utf8 == XCB_NONE)
        return {};
    const xcb_window_t wm = WindowIn(Property(c, screen->root, check, XCB_ATOM_WINDOW).get());
    // The check window names itself too: one left behind by a manager gone names nothing.
    if (wm == XCB_NONE || WindowIn(Property(c, wm, check, XCB_ATOM_WINDOW).get()) != wm)
        return {};
    const auto r = Property(c, wm, name, utf8);
    // A missing name has format 0. One stored as another 8-bit type passes this test but arrives
    // without data, so the result is empty too.
    if (!r || r->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

bool DrawsContextHelpButton(const QString& wmName) {
    return wmName.compare(QLatin1String("KWin"), Qt::CaseInsensitive) == 0;
}

} // namespace sq::x11
