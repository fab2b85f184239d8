"""Reads snapquit's accessibility tree over AT-SPI, as a screen reader does, and checks what one
would hear of the Configure window and the wizard. Run inside a private session bus with a
private X display; argument: the program. Exit status 0 when every check holds."""
import os
import signal
import subprocess
import sys
import time

import pyatspi

DEADLINE = 30


def wait_for(what, probe):
    end = time.time() + DEADLINE
    while time.time() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: no {what} within {DEADLINE} s")


def bus_ready():
    return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                          capture_output=True).returncode == 0


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Snapquit":
            return a
    return None


def window(name):
    a = app()
    for w in a or []:
        if w is not None and w.name == name:
            return w
    return None


def nodes(o, depth=0):
    yield o
    if depth < 12:
        for i in range(o.childCount):
            c = o.getChildAtIndex(i)
            if c is not None:
                yield from nodes(c, depth + 1)


def labelled_by(o):
    out = []
    for r in o.getRelationSet():
        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            out += [r.getTarget(i).name for i in range(r.getNTargets())]
    return out


def main():
    # A group of its own: the accessibility bus it starts goes with it, and holds no pipe of ours.
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
    program = None
    try:
        wait_for("accessibility bus", bus_ready)
        program = subprocess.Popen([sys.argv[1], "/C"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        configure = wait_for("Configure window", lambda: window("Configure Snapquit"))
        failures = []

        def check(ok, what):
            if not ok:
                failures.append(what)

        check(configure.getRole() == pyatspi.ROLE_DIALOG, "Configure is not a dialog")
        everything = list(nodes(configure))
        combos = {}
        for n in everything:
            if n.getRole() == pyatspi.ROLE_COMBO_BOX:
                for label in labelled_by(n):
                    combos[label] = n
            if n.name != n.name.strip():
                failures.append(f"padded name {n.name!r} ({n.getRoleName()})")
        for caption in ["....clicks once with the left button, then...",
                        "...double-clicks with the left button, then...",
                        "...clicks once with the right button, then...",
                        "...double-clicks with the right button, then..."]:
            check(caption in combos, f"no list labelled {caption!r}")
        named = {(n.getRole(), n.name) for n in everything}
        for role, name in [(pyatspi.ROLE_LIST, "Windows 95 Directory"),
                           (pyatspi.ROLE_LIST, "Popup menu items"),
                           (pyatspi.ROLE_TEXT, "Hour"), (pyatspi.ROLE_TEXT, "Minute"),
                           (pyatspi.ROLE_PAGE_TAB, "Popup Menu")]:
            check((role, name) in named, f"no {pyatspi.Role(role)} named {name!r}")

        start = [n for n in everything
                 if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Start Shortcut Wizard"]
        check(len(start) == 1, "no Start Shortcut Wizard button")
        if start:
            start[0].queryAction().doAction(0)
            wizard = wait_for("wizard", lambda: window("Snapquit Shortcut Wizard"))
            check(wizard.getRole() == pyatspi.ROLE_DIALOG,
                  f"the wizard is a {wizard.getRoleName()}, not a dialog")

        for f in failures:
            print("FAIL:", f, file=sys.stderr)
        if not failures:
            print("ok: the accessibility tree names and labels what it should")
        return 1 if failures else 0
    finally:
        if program is not None:
            program.kill()
            program.wait()
        os.killpg(launcher.pid, signal.SIGTERM)
        launcher.wait()


sys.exit(main())
