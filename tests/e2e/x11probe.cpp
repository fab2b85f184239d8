/*
 * Asks the X server about this process's tray icons over the xcb connection that Qt already holds.
 * Each query waits for its reply at once, so an answer holds only for that moment and callers
 * poll. IconWindows starts from Qt's visible widgets and has Describe fill in what the server
 * knows; DockedIcon and Docked then filter that list. OfferedArgbVisual instead changes the
 * server's state, setting a property on the tray manager's window and deleting it when destroyed.
 */
#include "tests/e2e/x11probe.h"

#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace sq {

namespace {

// xcb hands out replies from malloc, to be freed by the caller. A failed request gives null, for
// which unique_ptr calls no deleter.
template <typename T> std::unique_ptr<T, decltype(&std::free)> Owned(T* p) {
    return {p, &std::free};
}

} // namespace

xcb_connection_t* Connection() {
    // Needs a running application on Qt's xcb platform. The connection stays Qt's: never
    // disconnect it.
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

std::optional<XWindow> Describe(uint32_t id) {
    xcb_connection_t* c = Connection();
    auto tree = Owned(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    // A window destroyed since its id was taken gives no reply.
    if (!tree || !geometry)
        return std::nullopt;
    // The 64 counts 4-byte units, so at most 256 bytes of the name are read.
    auto name = Owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, Atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr));
    XWindow w;
    w.id = id;
    w.inTray = tree->parent != tree->root;
    w.width = geometry->width;
    w.height = geometry->height;
    if (name)
        w.name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                                   xcb_get_property_value_length(name.get()));
    return w;
}

uint32_t Parent(uint32_t id) {
    xcb_connection_t* c = Connection();
    auto tree = Owned(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    return tree ? tree->parent : 0;
}

uint32_t WindowUnderPointer() {
    xcb_connection_t* c = Connection();
    uint32_t window = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Each reply names the child holding the pointer, so the walk goes down from the root, through
    // tray and socket, to the icon. If a window vanishes on the way, the last one reached is the
    // answer.
    for (;;) {
        auto p = Owned(xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr));
        if (!p || p->child == XCB_WINDOW_NONE)
            return window;
        window = p->child;
    }
}

// The shown icon windows of this process.
std::vector<XWindow> IconWindows() {
    std::vector<XWindow> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TrayIcon") && w->isVisible())
            if (auto x = Describe(static_cast<uint32_t>(w->winId())))
                out.push_back(*x);
    return out;
}

std::optional<XWindow> DockedIcon(const QString& name) {
    for (const XWindow& w : IconWindows())
        if (w.inTray && w.name == name && w.width >= 22 && w.height >= 22)
            return w;
    return std::nullopt;
}

bool Docked(const QString& name) {
    return DockedIcon(name).has_value();
}

uint8_t Depth(uint32_t id) {
    xcb_connection_t* c = Connection();
    auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    return geometry ? geometry->depth : 0;
}

xcb_atom_t Atom(const char* name) {
    xcb_connection_t* c = Connection();
    // The 0 has the server create an atom that does not exist yet.
    auto r = Owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return r ? r->atom : XCB_NONE;
}

OfferedArgbVisual::OfferedArgbVisual() {
    xcb_connection_t* c = Connection();
    auto owner = Owned(xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, Atom("_NET_SYSTEM_TRAY_S0")), nullptr));
    owner_ = owner ? owner->owner : 0;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The test of visual_ keeps the first match.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (d.data->depth == 32 && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && !visual_)
                visual_ = v.data->visual_id;
    if (owner_ && visual_)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, owner_, Atom("_NET_SYSTEM_TRAY_VISUAL"),
                            XCB_ATOM_VISUALID, 32, 1, &visual_);
    // Setting a property has no reply to wait for, so without a flush it could stay in the
    // client's buffer.
    xcb_flush(c);
}

OfferedArgbVisual::~OfferedArgbVisual() {
    if (owner_ && visual_)
        xcb_delete_property(Connection(), owner_, Atom("_NET_SYSTEM_TRAY_VISUAL"));
    xcb_flush(Connection());
}

} // namespace sq
