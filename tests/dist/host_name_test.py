"""The name hosts show for the program: a StatusNotifierItem host (a panel without an XEmbed
tray) gets "Snapquit", not the executable's lower-case name, and the windows keep their own
titles (nothing is appended to them).

Run as: host_name_test.py BUILD_DIR
The program runs in a private Xvfb with no tray manager, on a private bus that serves a
mock org.kde.StatusNotifierWatcher as its session bus (and as its system bus, so nothing real
is ever reached).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'companion'))
from installed import Xvfb, program_env  # noqa: E402
from privatebus import PrivateBus, _die_with_parent, calls, poll  # noqa: E402

BUILD = None
WATCHER = ('org.kde.StatusNotifierWatcher', '/StatusNotifierWatcher')
ITEM_IFACE = 'org.kde.StatusNotifierItem'


def x11(display, *argv):
    return subprocess.run(argv, capture_output=True, text=True, check=False, timeout=60,
                          env=dict(os.environ, DISPLAY=display)).stdout


class HostName(unittest.TestCase):
    def setUp(self):
        folder = tempfile.mkdtemp(prefix='snapquit-hostname-')
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        bus = PrivateBus(folder)
        self.addCleanup(bus.close)
        self.bus = bus
        self.watcher = bus.spawn_plain(*WATCHER, WATCHER[0], [
            ('RegisterStatusNotifierItem', 's', '', ''),
            ('RegisterStatusNotifierHost', 's', '', ''),
        ])
        # What Qt asks before it puts its icon there: a host is listening.
        self.watcher.AddProperties(WATCHER[0], {
            'IsStatusNotifierHostRegistered': True,
            'ProtocolVersion': dbus.Int32(0),
            'RegisteredStatusNotifierItems': dbus.Array([], signature='s'),
        })
        self.xvfb = Xvfb(folder)
        self.addCleanup(self.xvfb.close)
        env = program_env(os.path.join(folder, 'home'), bus.address, self.xvfb.display)
        env['DBUS_SESSION_BUS_ADDRESS'] = bus.address
        self.log_path = os.path.join(folder, 'snapquit.log')
        with open(self.log_path, 'wb') as log:
            self.program = subprocess.Popen([os.path.join(BUILD, 'snapquit')], cwd=folder,
                                            env=env, stdin=subprocess.DEVNULL, stdout=log,
                                            stderr=subprocess.STDOUT,
                                            preexec_fn=_die_with_parent)
        self.addCleanup(self.stop)

    def stop(self):
        if self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()

    def said(self):
        with open(self.log_path, encoding='utf-8', errors='replace') as f:
            return f.read()

    def registered_item(self):
        """The bus name and path of the item the program registered with the watcher."""
        found = []

        def registered():
            if self.program.poll() is not None:
                raise AssertionError(f'snapquit ended ({self.program.returncode}):\n'
                                     f'{self.said()}')
            found[:] = [args[0] for name, args in calls(self.watcher)
                        if name == 'RegisterStatusNotifierItem']
            return bool(found)

        poll(registered, 'the tray item to register with the watcher', 120)
        service = found[0]
        # The protocol allows a bus name, or an object path on the caller's own name.
        if service.startswith('/'):
            raise AssertionError(f'registered by path {service}; the test expects a name')
        return service, '/StatusNotifierItem'

    def test_item_is_titled_snapquit_and_the_windows_keep_their_titles(self):
        service, path = self.registered_item()
        item = self.bus.connection.get_object(service, path)
        properties = item.GetAll(ITEM_IFACE, dbus_interface=dbus.PROPERTIES_IFACE)
        self.assertEqual((str(properties['Title']), str(properties['Id'])),
                         ('Snapquit', 'snapquit'))

        # A first run: the welcome window, under its own title and nothing more.
        def welcome():
            return x11(self.xvfb.display, 'xdotool', 'search', '--name', '^Welcome!').split()

        poll(welcome, 'the welcome window', 120)
        for window in welcome():
            self.assertEqual(
                x11(self.xvfb.display, 'xprop', '-id', window, '_NET_WM_NAME').strip(),
                '_NET_WM_NAME(UTF8_STRING) = "Welcome!"')


def main():
    global BUILD
    BUILD = os.path.abspath(sys.argv[1])
    for tool in ('Xvfb', 'dbus-daemon', 'xdotool', 'xprop'):
        if not shutil.which(tool):
            print(f'SKIP: no {tool}')
            sys.exit(77)
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)


if __name__ == '__main__':
    main()
