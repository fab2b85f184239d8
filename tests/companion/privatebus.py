"""A private D-Bus daemon with python-dbusmock services on it, for one test process.

Every process started here gets SIGKILL when the test process dies, so a test killed by
ctest's timeout leaves no daemon behind; close() ends them in the normal case.
"""

import ctypes
import os
import signal
import subprocess
import time

import dbus
import dbus.bus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PYTHON = '/usr/bin/python3'
MOCK_IFACE = 'org.freedesktop.DBus.Mock'
DEADLINE_S = 30

_libc = ctypes.CDLL('libc.so.6', use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def poll(condition, what, deadline_s=DEADLINE_S):
    """Waits until condition() is true, or fails naming what it waited for."""
    end = time.monotonic() + deadline_s
    while not condition():
        if time.monotonic() > end:
            raise AssertionError(f'timed out waiting for {what}')
        time.sleep(0.02)


def plain(value):
    """D-Bus values as plain Python ones, for comparing call logs."""
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, (list, dbus.Array, dbus.Struct, tuple)):
        return [plain(v) for v in value]
    return value


class PrivateBus:
    """A bus daemon listening in `folder`, and the mocks spawned on it."""

    def __init__(self, folder):
        conf = os.path.join(folder, 'bus.conf')
        with open(conf, 'w', encoding='utf-8') as f:
            f.write(f'''<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir={folder}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
''')
        self._processes = []
        self._daemon = self._start(['dbus-daemon', '--nofork', f'--config-file={conf}',
                                    '--print-address=1'], stdout=subprocess.PIPE)
        self.address = self._daemon.stdout.readline().decode().strip()
        if not self.address:
            raise AssertionError('dbus-daemon did not start')
        self._daemon.stdout.close()
        self.connection = dbus.bus.BusConnection(self.address)

    def _start(self, argv, stdout=subprocess.DEVNULL):
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=getattr(self, 'address', ''))
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=stdout, env=env,
                                   preexec_fn=_die_with_parent)
        self._processes.append(process)
        return process

    def _spawn(self, argv, name, path):
        process = self._start([PYTHON, '-m', 'dbusmock', '--system', *argv])

        def owned():
            if process.poll() is not None:
                raise AssertionError(f'dbusmock for {name} exited with {process.returncode}')
            return self.connection.name_has_owner(name)

        poll(owned, f'{name} on the private bus')
        mock = dbus.Interface(self.connection.get_object(name, path), MOCK_IFACE)
        mock.GetCalls()  # answered only once the mock's loop runs, i.e. fully loaded
        return mock

    def spawn_template(self, template, name, path):
        return self._spawn(['--template', template], name, path)

    def spawn_plain(self, name, path, interface, methods):
        """A mock with only `methods`: (name, in signature, out signature, code) each."""
        mock = self._spawn([name, path, interface], name, path)
        for method in methods:
            mock.AddMethod('', *method)
        return mock

    def close(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
        for process in self._processes:
            try:
                process.wait(timeout=DEADLINE_S)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self._processes = []


def calls(mock):
    """The mock's call log since the last ClearCalls: [(method, [arguments])]."""
    return [(str(name), plain(args)) for _, name, args in mock.GetCalls()]


class Monitor:
    """Every method call on the bus, with its allow-interactive-authorization flag.

    Messages arrive as the GLib context is pumped, so read them with wait_for().
    """

    def __init__(self, address):
        self._connection = dbus.bus.BusConnection(address, mainloop=DBusGMainLoop())
        self.seen = []
        self._connection.add_message_filter(self._record)
        self._connection.call_blocking('org.freedesktop.DBus', '/org/freedesktop/DBus',
                                       'org.freedesktop.DBus.Monitoring', 'BecomeMonitor',
                                       'asu', (["type='method_call'"], 0))

    def _record(self, _connection, message):
        if message.get_type() == 1 and message.get_interface() != MOCK_IFACE:
            self.seen.append((str(message.get_destination()), str(message.get_member()),
                              bool(message.get_allow_interactive_authorization())))

    def pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait_for(self, destination, member):
        def found():
            self.pump()
            return any(d == destination and m == member for d, m, _ in self.seen)

        poll(found, f'{destination} {member} on the monitor')
        return [s for s in self.seen if s[0] == destination and s[1] == member]
