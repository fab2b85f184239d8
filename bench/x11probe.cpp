// sqbench-x11: what a user of the tray sees, timed from outside the program.
//
//   sqbench-x11 dock PANEL PROGRAM [ARGS...]
//       Becomes PROGRAM (same PID, so the caller's $! is the program) after leaving a watcher
//       behind. The watcher prints "MS WINDOW REPARENTED_MS" once a window of that PID is mapped
//       inside the tray panel PANEL: the milliseconds from just before the exec to the icon in
//       the tray, and to the moment the tray took the window in.
//   sqbench-x11 click WINDOW STAMPFILE
//       A left double click on WINDOW through XTEST; prints the milliseconds from the second
//       press to the CLOCK_MONOTONIC time the companion stub wrote into STAMPFILE.
//
// Both give up after a deadline and say why on stderr.
#include "bench/probe.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::kDeadlineMs;
using bench::nowMs;

using bench::owned;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto r = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// 0 when the window carries no _NET_WM_PID.
uint32_t pidOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmPid) {
    auto r = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!r || xcb_get_property_value_length(r.get()) != 4)
        return 0;
    return *static_cast<uint32_t*>(xcb_get_property_value(r.get()));
}

bool isUnder(xcb_connection_t* c, xcb_window_t w, xcb_window_t ancestor, xcb_window_t root) {
    for (int depth = 0; w && w != root && depth < 64; ++depth) {
        if (w == ancestor)
            return true;
        auto r = owned(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!r)
            return false;
        w = r->parent;
    }
    return false;
}

bool isMapped(xcb_connection_t* c, xcb_window_t w) {
    auto r = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return r && r->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Waits for an event until deadline; nullptr on timeout.
xcb_generic_event_t* nextEvent(xcb_connection_t* c, double deadline) {
    for (;;) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(c))
            return e;
        if (xcb_connection_has_error(c))
            return nullptr;
        const double left = deadline - nowMs();
        if (left <= 0)
            return nullptr;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left < 50 ? left + 1 : 50));
    }
}

int watchDock(xcb_connection_t* c, xcb_window_t root, xcb_window_t panel, pid_t target, double t0) {
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    xcb_window_t candidate = XCB_NONE;
    double reparented = 0;
    const double deadline = t0 + kDeadlineMs;
    for (;;) {
        xcb_generic_event_t* e = nextEvent(c, deadline);
        if (!e) {
            std::fprintf(stderr, "sqbench-x11: no icon docked within %d ms\n", kDeadlineMs);
            return 1;
        }
        const uint8_t type = e->response_type & 0x7f;
        xcb_window_t mapped = XCB_NONE;
        if (type == XCB_REPARENT_NOTIFY) {
            auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
            if (r->parent != root && isUnder(c, r->parent, panel, root)) {
                const uint32_t pid = pidOf(c, r->window, netWmPid);
                if (pid == 0 || pid == static_cast<uint32_t>(target)) {
                    candidate = r->window;
                    reparented = nowMs() - t0;
                    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(c, candidate, XCB_CW_EVENT_MASK, &mask);
                    // It may have been mapped before we listened.
                    if (isMapped(c, candidate))
                        mapped = candidate;
                }
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (candidate && m->window == candidate)
                mapped = candidate;
        }
        std::free(e);
        if (mapped) {
            std::printf("%.3f 0x%x %.3f\n", nowMs() - t0, mapped, reparented);
            std::fflush(stdout);
            return 0;
        }
        if (kill(target, 0) != 0) {
            std::fprintf(stderr, "sqbench-x11: the program ended before docking\n");
            return 1;
        }
    }
}

int dock(xcb_window_t panel, char** argv) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "sqbench-x11: no display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Reparenting out of the root is reported to the root's substructure listeners.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // in force from here
    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);

    const pid_t program = getpid();
    const double t0 = nowMs();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        // The watcher leaves the program's family, so nobody has to reap it.
        if (fork() != 0)
            _exit(0);
        _exit(watchDock(c, root, panel, program, t0));
    }
    waitpid(child, nullptr, 0);
    execv(argv[0], argv);
    std::fprintf(stderr, "sqbench-x11: cannot start %s: %s\n", argv[0], std::strerror(errno));
    return 127;
}

void fake(xcb_connection_t* c, uint8_t type, uint8_t detail, xcb_window_t root, int16_t x,
          int16_t y) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
}

int click(xcb_window_t window, const char* stampFile) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry) {
        std::fprintf(stderr, "sqbench-x11: no window 0x%x\n", window);
        return 1;
    }
    auto at = owned(xcb_translate_coordinates_reply(
        c,
        xcb_translate_coordinates(c, window, root, static_cast<int16_t>(geometry->width / 2),
                                  static_cast<int16_t>(geometry->height / 2)),
        nullptr));
    if (!at)
        return 1;
    unlink(stampFile);
    fake(c, XCB_MOTION_NOTIFY, 0, root, at->dst_x, at->dst_y);
    fake(c, XCB_BUTTON_PRESS, 1, XCB_NONE, 0, 0);
    fake(c, XCB_BUTTON_RELEASE, 1, XCB_NONE, 0, 0);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The second press is the double click: from here the program has to react.
    const double t0 = nowMs();
    fake(c, XCB_BUTTON_PRESS, 1, XCB_NONE, 0, 0);
    fake(c, XCB_BUTTON_RELEASE, 1, XCB_NONE, 0, 0);
    xcb_flush(c);
    for (;;) {
        if (FILE* f = std::fopen(stampFile, "r")) {
            long long ns = 0;
            const int got = std::fscanf(f, "%lld", &ns);
            std::fclose(f);
            if (got == 1) {
                std::printf("%.3f\n", ns / 1e6 - t0);
                return 0;
            }
        }
        if (nowMs() - t0 > kDeadlineMs) {
            std::fprintf(stderr, "sqbench-x11: the companion was not started\n");
            return 1;
        }
        usleep(500);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "dock") == 0)
        return dock(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), argv + 3);
    if (argc == 4 && std::strcmp(argv[1], "click") == 0)
        return click(static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)), argv[3]);
    std::fprintf(stderr, "usage: sqbench-x11 dock PANEL PROGRAM [ARGS...]\n"
                         "       sqbench-x11 click WINDOW STAMPFILE\n");
    return 2;
}
