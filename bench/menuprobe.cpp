// sqbench-menu: the first popup menu and the first settings window of a StatusNotifierItem
// program, timed from outside it, the way a host asks for them.
//
//   sqbench-menu layout SERVICE
//       Prints the item's menu as a host opening it reads it (DBusMenu AboutToShow of the root,
//       then GetLayout): "ID LABEL" per entry.
//   sqbench-menu menu SERVICE PID
//       Calls the item's ContextMenu, as a host that draws no menu of its own does; Escape
//       closes the menu after.
//   sqbench-menu click SERVICE PID LABEL
//       Clicks the entry whose label (without "&" and trailing dots) is LABEL through DBusMenu
//       Event, as a host that draws the menu itself does.
//   sqbench-menu activate SERVICE PID
//       Calls the item's Activate (a host's left click).
//   sqbench-menu keys PID KEYSYM...
//       Presses the keys (keysyms, such as 0xffe3 for Control_L) together through XTEST.
// Each prints "MAPPED DRAWN": the milliseconds from the call to the window of PID it brings
// (a popup for "menu", a managed window for the others) mapped, and to its first drawing (a
// DAMAGE report on it).
// SERVICE is what the item gave the watcher ("NAME" or "NAME/PATH"). Gives up after a deadline
// and says why on stderr.
#include "bench/probe.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using bench::kDeadlineMs;
using bench::nowMs;

using bench::owned;

struct Item {
    QString service;
    QString path = QStringLiteral("/StatusNotifierItem");
};

Item parseItem(const QString& text) {
    Item item;
    const int slash = text.indexOf('/');
    item.service = slash < 0 ? text : text.left(slash);
    if (slash >= 0)
        item.path = text.mid(slash);
    return item;
}

QDBusMessage call(const QString& service, const QString& path, const QString& iface,
                  const QString& method, const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createMethodCall(service, path, iface, method);
    m.setArguments(args);
    return m;
}

QString menuPath(const Item& item) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        call(item.service, item.path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"),
             {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")}));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant v = reply.arguments().first().value<QDBusVariant>().variant();
    return v.value<QDBusObjectPath>().path();
}

QString plainLabel(QString label) {
    label.remove('&');
    while (label.endsWith('.') || label.endsWith(QChar(0x2026)))
        label.chop(1);
    return label.trimmed();
}

// One (ia{sv}av) node of a DBusMenu layout and everything under it.
void readNode(const QDBusArgument& arg, std::map<int, QString>& labels) {
    int id = 0;
    QVariantMap props;
    arg.beginStructure();
    arg >> id;
    arg.beginMap();
    while (!arg.atEnd()) {
        QString key;
        QDBusVariant value;
        arg.beginMapEntry();
        arg >> key >> value;
        arg.endMapEntry();
        props.insert(key, value.variant());
    }
    arg.endMap();
    if (props.contains(QStringLiteral("label")))
        labels[id] = props.value(QStringLiteral("label")).toString();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        readNode(child.variant().value<QDBusArgument>(), labels);
    }
    arg.endArray();
    arg.endStructure();
}

std::map<int, QString> menuLabels(const Item& item, const QString& menu) {
    std::map<int, QString> labels;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        call(item.service, menu, QStringLiteral("com.canonical.dbusmenu"),
             QStringLiteral("GetLayout"), {0, -1, QStringList()}));
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
        readNode(reply.arguments().at(1).value<QDBusArgument>(), labels);
    return labels;
}

// The X side: every top-level window is watched for its mapping and drawing.
class Screen {
public:
    bool open() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        pidAtom_ = atom("_NET_WM_PID");
        auto ext = owned(xcb_damage_query_version_reply(
            c_, xcb_damage_query_version(c_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        if (!ext)
            return false;
        damageEvent_ = xcb_get_extension_data(c_, &xcb_damage_id)->first_event;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        auto tree = owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
        if (tree) {
            const xcb_window_t* kids = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
                watch(kids[i]);
        }
        xcb_flush(c_);
        return true;
    }
    int fd() const { return xcb_get_file_descriptor(c_); }

    // Called with (window, override_redirect, kind) where kind is 'm' for mapped, 'd' drawn.
    std::function<void(xcb_window_t, bool, char)> seen;

    void drain() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            handle(e);
            std::free(e);
        }
        xcb_flush(c_);
    }

    uint32_t pidOf(xcb_window_t w) {
        auto r = owned(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!r || xcb_get_property_value_length(r.get()) != 4)
            return 0;
        return *static_cast<uint32_t*>(xcb_get_property_value(r.get()));
    }

    // Presses the keys in order and lets them go in reverse: a chord.
    void key(const std::vector<uint8_t>& codes) {
        for (const uint8_t code : codes)
            xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
    }
    uint8_t keycode(uint32_t keysym) {
        const xcb_setup_t* s = xcb_get_setup(c_);
        const int count = s->max_keycode - s->min_keycode + 1;
        auto r = owned(xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, s->min_keycode, count), nullptr));
        if (!r)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
        for (int k = 0; k < count; ++k)
            for (int j = 0; j < r->keysyms_per_keycode; ++j)
                if (syms[k * r->keysyms_per_keycode + j] == keysym)
                    return static_cast<uint8_t>(s->min_keycode + k);
        return 0;
    }

private:
    xcb_atom_t atom(const char* name) {
        auto r = owned(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    // Every drawing on w is reported, so the first one after the mapping is known.
    void watch(xcb_window_t w) {
        if (damaged_.count(w))
            return;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
        const xcb_damage_damage_t d = xcb_generate_id(c_);
        xcb_damage_create(c_, d, w, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        auto attrs =
            owned(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
        damaged_[w] = attrs && attrs->override_redirect;
    }
    void handle(xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (ev->parent == root_)
                watch(ev->window);
        } else if (type == XCB_MAP_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (damaged_.count(ev->window) && seen)
                seen(ev->window, damaged_[ev->window], 'm');
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (damaged_.count(ev->drawable) && seen)
                seen(ev->drawable, damaged_[ev->drawable], 'd');
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
    uint8_t damageEvent_ = 0;
    std::map<xcb_window_t, bool> damaged_;
};

// Runs trigger, then waits for a window of pid with the given override_redirect to map and
// then draw: the clock times of both, or false on the deadline.
bool timeWindow(QCoreApplication& app, Screen& screen, uint32_t pid, bool popup,
                const std::function<void()>& trigger, double* mapped, double* drawn,
                xcb_window_t* which) {
    *mapped = *drawn = -1;
    std::map<xcb_window_t, bool> ours;
    screen.seen = [&](xcb_window_t w, bool overrideRedirect, char kind) {
        if (overrideRedirect != popup || *drawn >= 0)
            return;
        if (!ours.count(w))
            ours[w] = screen.pidOf(w) == pid;
        if (!ours[w])
            return;
        if (kind == 'm' && *mapped < 0) {
            *mapped = nowMs();
            *which = w;
        } else if (kind == 'd' && *mapped >= 0 && w == *which) {
            *drawn = nowMs();
            app.exit(0);
        }
    };
    trigger();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &app, [&] { app.exit(1); });
    deadline.start(kDeadlineMs);
    const bool ok = app.exec() == 0;
    screen.seen = nullptr;
    return ok;
}

int printLayout(const Item& item) {
    const QString menu = menuPath(item);
    if (menu.isEmpty()) {
        std::fprintf(stderr, "sqbench-menu: the item offers no menu\n");
        return 1;
    }
    QDBusConnection::sessionBus().call(call(item.service, menu,
                                            QStringLiteral("com.canonical.dbusmenu"),
                                            QStringLiteral("AboutToShow"), {0}));
    for (const auto& [id, label] : menuLabels(item, menu))
        std::printf("%d %s\n", id, qPrintable(label));
    return 0;
}

// The X side and the bus, ready for one timed step.
struct Probe {
    QCoreApplication& app;
    Screen screen;
    std::unique_ptr<QSocketNotifier> notifier;

    bool open() {
        if (!screen.open()) {
            std::fprintf(stderr, "sqbench-menu: no X display with the DAMAGE extension\n");
            return false;
        }
        notifier = std::make_unique<QSocketNotifier>(screen.fd(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &app,
                         [this] { screen.drain(); });
        return true;
    }
    // Prints "MAPPED DRAWN", in ms from the start of trigger, for the window of pid it brings.
    int time(uint32_t pid, bool popup, const std::function<void()>& trigger, const char* what) {
        double t0 = 0, mapped = 0, drawn = 0;
        xcb_window_t window = 0;
        const auto timed = [&] {
            t0 = nowMs();
            trigger();
            screen.drain();
        };
        if (!timeWindow(app, screen, pid, popup, timed, &mapped, &drawn, &window)) {
            std::fprintf(stderr, "sqbench-menu: no %s of %u drawn\n", what, pid);
            return 1;
        }
        std::printf("%.3f %.3f\n", mapped - t0, drawn - t0);
        return 0;
    }
};

int popupMenu(Probe& probe, const Item& item, uint32_t pid) {
    const int rc = probe.time(
        pid, true,
        [&] {
            QDBusConnection::sessionBus().send(call(item.service, item.path,
                                                    QStringLiteral("org.kde.StatusNotifierItem"),
                                                    QStringLiteral("ContextMenu"), {200, 200}));
        },
        "popup menu after ContextMenu");
    probe.screen.key({probe.screen.keycode(0xff1b)}); // Escape
    return rc;
}

int clickEntry(Probe& probe, const Item& item, uint32_t pid, const QString& label) {
    const QString menu = menuPath(item);
    int id = -1;
    for (const auto& [entry, text] : menuLabels(item, menu))
        if (plainLabel(text) == label)
            id = entry;
    if (id < 0) {
        std::fprintf(stderr, "sqbench-menu: no entry \"%s\" in the item's menu\n",
                     qPrintable(label));
        return 1;
    }
    return probe.time(
        pid, false,
        [&] {
            QDBusConnection::sessionBus().send(
                call(item.service, menu, QStringLiteral("com.canonical.dbusmenu"),
                     QStringLiteral("Event"),
                     {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QVariant(0))),
                      0u}));
        },
        "window after the menu entry");
}

int activate(Probe& probe, const Item& item, uint32_t pid) {
    return probe.time(
        pid, false,
        [&] {
            QDBusConnection::sessionBus().send(call(item.service, item.path,
                                                    QStringLiteral("org.kde.StatusNotifierItem"),
                                                    QStringLiteral("Activate"), {200, 200}));
        },
        "window after Activate");
}

int pressKeys(Probe& probe, uint32_t pid, char** names, int count) {
    std::vector<uint8_t> codes;
    for (int i = 0; i < count; ++i) {
        const uint8_t code =
            probe.screen.keycode(static_cast<uint32_t>(std::strtoul(names[i], nullptr, 0)));
        if (!code) {
            std::fprintf(stderr, "sqbench-menu: no key for keysym %s\n", names[i]);
            return 1;
        }
        codes.push_back(code);
    }
    return probe.time(
        pid, false, [&] { probe.screen.key(codes); }, "window after the keys");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "sqbench-menu: no session bus\n");
        return 1;
    }
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    const auto pid = [&](int i) {
        return static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
    };
    if (mode == QLatin1String("layout") && argc == 3)
        return printLayout(parseItem(arg(2)));
    Probe probe{app, {}, {}};
    if (mode == QLatin1String("menu") && argc == 4)
        return probe.open() ? popupMenu(probe, parseItem(arg(2)), pid(3)) : 1;
    if (mode == QLatin1String("click") && argc == 5)
        return probe.open() ? clickEntry(probe, parseItem(arg(2)), pid(3), arg(4)) : 1;
    if (mode == QLatin1String("activate") && argc == 4)
        return probe.open() ? activate(probe, parseItem(arg(2)), pid(3)) : 1;
    if (mode == QLatin1String("keys") && argc >= 4)
        return probe.open() ? pressKeys(probe, pid(2), argv + 3, argc - 3) : 1;
    std::fprintf(stderr, "usage: sqbench-menu layout SERVICE | menu SERVICE PID | click SERVICE "
                         "PID LABEL | activate SERVICE PID | keys PID KEYSYM...\n");
    return 2;
}
