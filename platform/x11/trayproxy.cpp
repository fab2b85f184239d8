/*
 * Traces a window to its owning process through the X server and the kernel's process name, and
 * reads the session kind from the environment; each failed step ends in 0 or false, so doubt never
 * counts as a proxy.
 */
#include "platform/x11/trayproxy.h"

#include <QFile>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/res.h>

#include <cstdlib>
#include <memory>

namespace sq::x11 {

namespace {

// xcb allocates replies with malloc, so they must go back through free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

uint32_t ClientPid(xcb_connection_t* c, uint32_t window) {
    xcb_res_client_id_spec_t asked{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    std::unique_ptr<xcb_res_query_client_ids_reply_t, FreeDeleter> reply(
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &asked), nullptr));
    // Null when the request fails, for instance because the window is already gone.
    if (!reply)
        return 0;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
         xcb_res_client_id_value_next(&it)) {
        // Only the process was asked for, and a process id is the one value of one word.
        if (xcb_res_client_id_value_value_length(it.data) == 1)
            return *xcb_res_client_id_value_value(it.data);
    }
    return 0;
}

} // namespace

bool TrayIsProxy(uint32_t owner) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !owner)
        return false;
    const uint32_t pid = ClientPid(c, owner);
    if (!pid)
        return false;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    // The kernel ends comm with a newline, hence the trim, and cuts names to 15 characters; this
    // one has 14, so it compares whole.
    return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "xembedsniproxy";
}

bool OnXwayland() {
    // A variable set to nothing counts as unset.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace sq::x11
