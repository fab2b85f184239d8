#!/usr/bin/python3
"""Calls a StatusNotifierItem as a tray host does, on the session bus, for the desktop tests.

  sni_host.py items              the watcher's registered items, one a line
  sni_host.py activate N         N calls of Activate on the one item, back to back (one process,
                                 so two of them fall within any double-click interval)
  sni_host.py contextmenu        one call of ContextMenu; prints "answered" once it returned
  sni_host.py menu               the labels of the item's DBusMenu, one a line ("-": separator)
  sni_host.py click LABEL        the host's "clicked" event on the menu entry LABEL
  sni_host.py flood SERVICE METHOD N
                                 N calls of METHOD on SERVICE's item, all sent before any answer
                                 is read, then a read of its Status; prints "answered" once that
                                 had its answer (within 5 seconds)
Exit status 1 with a message when there is no item, no menu or no such entry.
"""
import sys
import time

import dbus
import dbus.lowlevel

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"


def fail(text):
    print("sni_host: " + text, file=sys.stderr)
    sys.exit(1)


def registered(bus):
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    return [str(i) for i in watcher.Get(WATCHER, "RegisteredStatusNotifierItems",
                                        dbus_interface=PROPS)]


def the_item(bus):
    items = registered(bus)
    if len(items) != 1:
        fail("%d items registered: %s" % (len(items), items))
    # Watchers keep "service/path", or the service alone for the usual path.
    service, slash, path = items[0].partition("/")
    return bus.get_object(service, "/" + path if slash else "/StatusNotifierItem")


def menu_of(bus):
    item = the_item(bus)
    try:
        path = item.Get(ITEM, "Menu", dbus_interface=PROPS)
    except dbus.DBusException as error:
        fail("the item offers no menu: %s" % error.get_dbus_message())
    return bus.get_object(item.bus_name, path)


def entries(layout):
    """(id, label) of every child of the root, in order; separators as "-"."""
    _, _, children = layout
    for child in children:
        ident, props, _ = child
        if props.get("type") == "separator":
            yield int(ident), "-"
        elif props.get("visible", True):
            yield int(ident), str(props.get("label", "")).replace("_", "")


def main(argv):
    bus = dbus.SessionBus()
    command = argv[1] if len(argv) > 1 else ""
    if command == "items":
        for item in registered(bus):
            print(item)
    elif command == "activate":
        item = the_item(bus)
        for _ in range(int(argv[2])):
            item.Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM)
    elif command == "contextmenu":
        the_item(bus).ContextMenu(dbus.Int32(0), dbus.Int32(0), dbus_interface=ITEM)
        print("answered")
    elif command == "menu":
        _, layout = menu_of(bus).GetLayout(0, -1, [], dbus_interface=MENU)
        for _, label in entries(layout):
            print(label)
    elif command == "click":
        menu = menu_of(bus)
        _, layout = menu.GetLayout(0, -1, [], dbus_interface=MENU)
        ids = [ident for ident, label in entries(layout) if label == argv[2]]
        if not ids:
            fail("no entry %r" % argv[2])
        menu.Event(dbus.Int32(ids[0]), "clicked", dbus.Int32(0, variant_level=1),
                   dbus.UInt32(int(time.time())), dbus_interface=MENU)
    elif command == "flood":
        service, method, count = argv[2], argv[3], int(argv[4])
        for _ in range(count):
            call = dbus.lowlevel.MethodCallMessage(service, "/StatusNotifierItem", ITEM, method)
            call.append(dbus.Int32(0), dbus.Int32(0))
            bus.send_message(call)
        item = bus.get_object(service, "/StatusNotifierItem", introspect=False)
        item.Get(ITEM, "Status", dbus_interface=PROPS, timeout=5)
        print("answered")
    else:
        fail("unknown command %r" % command)


if __name__ == "__main__":
    main(sys.argv)
