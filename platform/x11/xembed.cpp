/*
 * Speaks the tray and XEmbed protocols over Qt's own xcb connection. X() supplies the connection,
 * screen and atoms that the rest works with, and where it gives null the functions do nothing or
 * return an empty result. An owner found by TrayOwner is passed to TrayOffersArgb and RequestDock,
 * and the docking later shows up as an event that ReparentOf can classify. TrayWatcher filters
 * native events to follow the owner from one manager to the next, and queues its callback for each
 * change.
 */
#include "platform/x11/xembed.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace sq::x11 {

namespace {

constexpr uint32_t SystemTrayRequestDock = 0;
constexpr uint32_t XEmbedMapped = 1;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The connection and the screen data belong to Qt's connection, so nothing here frees them. The
// selection atom depends on the screen: _NET_SYSTEM_TRAY_S0 for screen 0.
struct Display {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_atom_t selection = XCB_NONE; // _NET_SYSTEM_TRAY_S<screen>
    xcb_atom_t opcode = XCB_NONE;
    xcb_atom_t visual = XCB_NONE;
    xcb_atom_t xembedInfo = XCB_NONE;
    xcb_atom_t manager = XCB_NONE;
    xcb_atom_t netWmName = XCB_NONE;
    xcb_atom_t utf8String = XCB_NONE;
};

// Creates names the server lacks. The atoms are looked up once, possibly before a tray has run,
// and must match those a tray started later will use.
xcb_atom_t Intern(xcb_connection_t* c, const QByteArray& name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr));
    return r ? r->atom : XCB_NONE;
}

// Walks the server's screens by position. Number 1 on a server with one screen runs the iterator
// out and gives null, which makes Open fail.
xcb_screen_t* ScreenNumbered(xcb_connection_t* c, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem; xcb_screen_next(&it), ++i)
        if (i == number)
            return it.data;
    return nullptr;
}

// The X screen Qt opened: the one $DISPLAY names, as Qt takes it from there too.
int ScreenOfDisplay() {
    int display = 0;
    int screen = 0;
    char* host = nullptr;
    // A display of ":0.1" gives screen 1, and ":0" gives screen 0. A name that cannot be parsed
    // falls back to 0 as well.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);
    return screen;
}

std::optional<Display> Open() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    Display d;
    d.c = x11->connection();
    const int number = ScreenOfDisplay();
    d.screen = ScreenNumbered(d.c, number);
    if (!d.screen)
        return std::nullopt;
    d.selection = Intern(d.c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(number));
    d.opcode = Intern(d.c, "_NET_SYSTEM_TRAY_OPCODE");
    d.visual = Intern(d.c, "_NET_SYSTEM_TRAY_VISUAL");
    d.xembedInfo = Intern(d.c, "_XEMBED_INFO");
    d.manager = Intern(d.c, "MANAGER");
    d.netWmName = Intern(d.c, "_NET_WM_NAME");
    d.utf8String = Intern(d.c, "UTF8_STRING");
    return d;
}

// One connection for the run: the atoms are looked up once, when first needed.
const Display* X() {
    // A failed Open leaves this empty and is tried again at the next call, so asking before the
    // application object exists does not settle the answer. Once filled it stays put, and the
    // pointer returned remains valid.
    static std::optional<Display> d;
    if (!d)
        d = Open();
    return d ? &*d : nullptr;
}

// Selects structure events on a window that may belong to another client, keeping whatever
// this client selected there before. False when the window is gone.
bool SelectStructure(const Display& x, xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> attrs(
        xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, window), nullptr));
    if (!attrs)
        return false;
    // Setting the mask replaces all that this client had selected on the window, and Qt is the
    // same client. Without the old bits Qt would stop getting its own events from the root window.
    const uint32_t mask = attrs->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The checked request waits for the server's verdict, so a window destroyed since the
    // attributes were read is reported as false here.
    Reply<xcb_generic_error_t> error(xcb_request_check(
        x.c, xcb_change_window_attributes_checked(x.c, window, XCB_CW_EVENT_MASK, &mask)));
    return !error;
}

uint8_t DepthOfVisual(const xcb_screen_t* screen, xcb_visualid_t visual) {
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == visual)
                return d.data->depth;
    return 0;
}

// Storage size, which can exceed the depth: pixels of depth 24 are commonly kept in 32 bits. A
// depth the server does not list gives 0.
uint8_t BitsPerPixel(xcb_connection_t* c, uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth)
            return f.data->bits_per_pixel;
    return 0;
}

} // namespace

bool HaveX11() {
    return X() != nullptr;
}

uint32_t TrayOwner() {
    const Display* x = X();
    if (!x || x->selection == XCB_NONE)
        return 0;
    Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(x->c, xcb_get_selection_owner(x->c, x->selection), nullptr));
    return r ? r->owner : 0;
}

bool TrayOffersArgb(uint32_t owner) {
    const Display* x = X();
    if (!x || !owner)
        return false;
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        x->c, xcb_get_property(x->c, 0, owner, x->visual, XCB_ATOM_VISUALID, 0, 1), nullptr));
    // A manager that sets no visual gives format 0 and so counts as offering none.
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
        return false;
    xcb_visualid_t visual = 0;
    std::memcpy(&visual, xcb_get_property_value(r.get()), sizeof visual);
    // A visual that this screen does not list has depth 0 and fails here, just as a 24-bit one
    // does.
    return DepthOfVisual(x->screen, visual) == 32;
}

void SetXEmbedInfo(uint32_t window, bool mapped) {
    const Display* x = X();
    if (!x)
        return;
    const uint32_t info[2] = {0, mapped ? XEmbedMapped : 0};
    xcb_change_property(x->c, XCB_PROP_MODE_REPLACE, window, x->xembedInfo, x->xembedInfo, 32, 2,
                        info);
    // No reply is awaited, so without the flush the change could sit in xcb's buffer while the
    // embedder sees nothing.
    xcb_flush(x->c);
}

// Only sends the request: returning says nothing about whether the tray took the window. That is
// learned from the reparent event that follows.
void RequestDock(uint32_t owner, uint32_t window) {
    const Display* x = X();
    if (!x || !owner)
        return;
    xcb_client_message_event_t ev;
    // The event goes out as a fixed 32-byte block, so the fields not set below must be zero and
    // not leftover stack contents.
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = owner;
    ev.type = x->opcode;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = SystemTrayRequestDock;
    ev.data.data32[2] = window;
    // With an empty event mask the server delivers the message to the client that created the
    // owner window, whatever that client has selected.
    xcb_send_event(x->c, 0, owner, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(x->c);
}

void SetWindowName(uint32_t window, const QString& name) {
    const Display* x = X();
    if (!x)
        return;
    const QByteArray utf8 = name.toUtf8();
    // Counted in bytes after encoding, as format 8 needs: a single "é" has length 2.
    const auto length = static_cast<uint32_t>(utf8.size());
    xcb_change_property(x->c, XCB_PROP_MODE_REPLACE, window, x->netWmName, x->utf8String, 8, length,
                        utf8.constData());
    xcb_change_property(x->c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, x->utf8String, 8,
                        length, utf8.constData());
    xcb_flush(x->c);
}

void SetParentRelative(uint32_t window) {
    const Display* x = X();
    if (!x)
        return;
    const uint32_t background = XCB_BACK_PIXMAP_PARENT_RELATIVE;
    // Not flushed here. The request leaves with the next flush or awaited reply, and since order
    // is kept, a later GrabBackground already sees the new background. X requires the window and
    // its parent to have the same depth for this setting.
    xcb_change_window_attributes(x->c, window, XCB_CW_BACK_PIXMAP, &background);
}

QImage GrabBackground(uint32_t window) {
    const Display* x = X();
    if (!x)
        return {};
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x->c, xcb_get_geometry(x->c, window), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0)
        return {};
    const int w = geometry->width;
    const int h = geometry->height;
    // Draw the background alone, then read it back before our own picture goes on top.
    xcb_clear_area(x->c, 0, window, 0, 0, 0, 0);
    // Requests run in order, so the image is read after the clear. A window that is not viewable
    // gives an error and no image; the error is freed unread, and freeing null after a success is
    // harmless.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x->c,
                            xcb_get_image(x->c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0u),
                            &error));
    std::free(error);
    // The rows are copied as raw bytes, so the server's layout must match Format_RGB32 on a
    // little-endian machine: four bytes a pixel, lowest byte first. A 22 by 22 window needs 22 *
    // 22 * 4 = 1936 bytes.
    if (!image || image->depth != 24 || BitsPerPixel(x->c, 24) != 32 ||
        xcb_get_setup(x->c)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        xcb_get_image_data_length(image.get()) < w * h * 4)
        return {};
    QImage out(w, h, QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(image.get());
    // Pixels of 32 bits leave no padding between the server's rows: at width 22, row 2 starts at
    // byte 176. The target address comes from scanLine, which knows QImage's own stride.
    for (int row = 0; row < h; ++row)
        std::memcpy(out.scanLine(row), data + static_cast<size_t>(row) * w * 4,
                    static_cast<size_t>(w) * 4);
    return out;
}

Reparent ReparentOf(const QByteArray& eventType, const void* message, uint32_t window) {
    const Display* x = X();
    if (!x || eventType != "xcb_generic_event_t")
        return Reparent::None;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client with SendEvent; masking it off leaves the
    // type.
    if ((ev->response_type & 0x7f) != XCB_REPARENT_NOTIFY)
        return Reparent::None;
    const auto* rn = reinterpret_cast<const xcb_reparent_notify_event_t*>(ev);
    if (rn->window != window)
        return Reparent::None;
    // Any parent but the root counts as the tray; the parent is not compared with the tray's
    // owner.
    return rn->parent == x->screen->root ? Reparent::ToRoot : Reparent::IntoTray;
}

TrayWatcher::TrayWatcher(std::function<void(uint32_t)> onOwnerChanged)
    : onOwnerChanged_(std::move(onOwnerChanged)) {
    const Display* x = X();
    if (!x)
        return;
    // Listen first, then ask: a manager that starts in between is still heard.
    SelectStructure(*x, x->screen->root);
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The owner found here is not reported through the callback, which only the event filter
    // queues. Whoever creates the watcher reads it from owner().
    follow(TrayOwner());
}

TrayWatcher::~TrayWatcher() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// With X at hand, a nonzero owner_ afterwards means that the window existed and that its
// destruction will be heard. An owner that vanished meanwhile becomes 0.
void TrayWatcher::follow(uint32_t owner) {
    const Display* x = X();
    owner_ = owner;
    // Its destruction is how we learn that the tray went away.
    if (x && owner_ && !SelectStructure(*x, owner_))
        owner_ = 0;
}

bool TrayWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    const Display* x = X();
    if (!x || eventType != "xcb_generic_event_t")
        return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    const uint32_t before = owner_;
    switch (ev->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(ev);
        // MANAGER announces other selections on the root too, so the second word must be this
        // screen's tray selection. The third word is the new owner's window.
        if (cm->type == x->manager && cm->format == 32 && cm->window == x->screen->root &&
            cm->data.data32[1] == x->selection)
            follow(cm->data.data32[2]);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        // Gone, whatever the selection says now: a new trayer can own it already, from a window
        // with the very same id. Its MANAGER message comes after this event.
        const auto* dn = reinterpret_cast<const xcb_destroy_notify_event_t*>(ev);
        if (owner_ && dn->window == owner_)
            owner_ = 0;
        break;
    }
    default:
        break;
    }
    if (owner_ != before) {
        // Icons are made and destroyed from the event loop, not inside Qt's event dispatch.
        // Each change is told as it was: 0 and then a reused id must not fold into no change.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this, owner = owner_] { onOwnerChanged_(owner); },
            Qt::QueuedConnection);
    }
    // Qt still has to handle these events itself, so none is held back.
    return false;
}

} // namespace sq::x11
