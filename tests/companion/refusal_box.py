"""Driver of refusal_box_test.sh: run inside its X session, with its private program folder.

Arguments: PROGRAM_FOLDER ARTIFACTS_FOLDER E2E_FOLDER (where xsession.sh lives).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import dbus

from privatebus import PrivateBus, poll

FOLDER = ARTIFACTS = E2E = None
LOGIND = ('org.freedesktop.login1', '/org/freedesktop/login1')
SYSTEMD = ('org.freedesktop.systemd1', '/org/freedesktop/systemd1')
LOGIND_MANAGER = 'org.freedesktop.login1.Manager'
SYSTEMD_MANAGER = 'org.freedesktop.systemd1.Manager'
DEADLINE_S = 30


def raising(name, text):
    return f'raise dbus.exceptions.DBusException({text!r}, name={name!r})'


def tray(function, *args):
    """A function of xsession.sh / snapquit_tray.sh, run against this session's display."""
    script = 'source "$1/xsession.sh"; source "$1/snapquit_tray.sh"; shift; "$@"'
    return subprocess.run(['bash', '-c', script, 'tray', E2E, function, *args],
                          capture_output=True, text=True, check=True, timeout=60).stdout.strip()


def box():
    """The id of the mapped message box titled "Snapquit" (wider than the docked icon)."""
    return tray('snapquit_window', 'Snapquit', '100')


def press(window, key):
    """Focuses window and presses key there. Never `key --window`: when the window goes away
    between the press and the release, xdotool dies of BadWindow and leaves the key held down,
    and its auto-repeat then answers every box that opens later."""
    subprocess.run(['xdotool', 'windowactivate', '--sync', window, 'key', key], check=False,
                   stderr=subprocess.DEVNULL, timeout=60)
    subprocess.run(['xdotool', 'keyup', key], check=False, stderr=subprocess.DEVNULL, timeout=60)


def icon_pid():
    """The process of the icon named Snapquit docked in the tray, or None."""
    icon = tray('snapquit_icon', 'Snapquit')
    if not icon:
        return None
    result = subprocess.run(['xdotool', 'getwindowpid', icon], capture_output=True, text=True,
                            check=False)
    return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None


class RefusalBox(unittest.TestCase):
    """One bus for the class: logind (template) and systemd, each refusing as a case sets up."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='refusal-box-')
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.bus = PrivateBus(cls.folder)
        cls.addClassCleanup(cls.bus.close)
        cls.logind = cls.bus.spawn_template('logind', *LOGIND)
        cls.systemd = cls.bus.spawn_plain(*SYSTEMD, SYSTEMD_MANAGER,
                                          [('StartUnit', 'ss', 'o', 'ret = "/j/1"'),
                                           ('RestartUnit', 'ss', 'o', 'ret = "/j/1"')])
        cls.empty_bus = PrivateBus(tempfile.mkdtemp(dir=cls.folder))
        cls.addClassCleanup(cls.empty_bus.close)
        cls.manager = dbus.Interface(cls.bus.connection.get_object(*LOGIND), LOGIND_MANAGER)
        cls.log = os.path.join(cls.folder, 'snapquit.log')
        cls.pids = []
        cls.addClassCleanup(cls.end_all)
        # Not a first run: no welcome window in the way of the box.
        store = os.path.join(os.environ['XDG_CONFIG_HOME'], 'Snapquit')
        os.makedirs(store, exist_ok=True)
        with open(os.path.join(store, 'Snapquit.conf'), 'w', encoding='utf-8') as f:
            f.write('[Configuration]\nsqverstr=5100\nsqprompt=0\nsql2str=5\n')

    @classmethod
    def end_all(cls):
        for pid in cls.pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def start(self, *args, bus=None):
        env = {k: v for k, v in os.environ.items() if not k.startswith('DBUS_SYSTEM')}
        env['DBUS_SYSTEM_BUS_ADDRESS'] = (bus or self.bus).address
        with open(self.log, 'w', encoding='utf-8') as log:
            process = subprocess.Popen([os.path.join(FOLDER, 'snapquit'), *args],
                                       stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env)
        self.pids.append(process.pid)
        return process

    def refusal_line(self):
        with open(self.log, encoding='utf-8', errors='replace') as f:
            return [line for line in f if line.startswith('sq5dll: ')]

    def answer_and_expect_icon(self, name, before):
        """Screenshots the box, presses Enter in it; a new snapquit from FOLDER docks."""
        try:
            poll(lambda: box() != '', f'{name}: the box titled "Snapquit"', DEADLINE_S)
        except AssertionError:
            with open(self.log, encoding='utf-8', errors='replace') as f:
                sys.stderr.write(f'{name}: snapquit and sq5dll said:\n{f.read()}')
            subprocess.run(['import', '-window', 'root',
                            os.path.join(ARTIFACTS, f'refusal_box_{name}_missing.png')],
                           check=False, timeout=60)
            raise
        shot = os.path.join(ARTIFACTS, f'refusal_box_{name}.png')
        subprocess.run(['import', '-window', 'root', shot], check=True, timeout=60)

        def answered():
            current = box()
            if current:
                press(current, 'Return')
            return box() == ''

        poll(answered, f'{name}: the box to close on Enter', DEADLINE_S)
        poll(lambda: icon_pid() not in (None, before), f'{name}: a new icon docked', DEADLINE_S)
        pid = icon_pid()
        self.pids.append(pid)
        self.assertEqual(os.readlink(f'/proc/{pid}/exe'), os.path.join(FOLDER, 'snapquit'))
        return pid

    def expect_help_from_box(self):
        """F1 in the box opens topic 18 in sqhelp from the same folder; the box stays."""
        poll(lambda: box() != '', 'the box titled "Snapquit"', DEADLINE_S)

        def help_window():
            found = subprocess.run(['xdotool', 'search', '--name', '^Snapquit Help Desk$'],
                                   capture_output=True, text=True, check=False).stdout.split()
            return found[0] if found else ''

        def pressed():
            current = box()
            if current and not help_window():
                press(current, 'F1')
            return help_window() != ''

        poll(pressed, 'the help window after F1', DEADLINE_S)
        pid = int(subprocess.run(['xdotool', 'getwindowpid', help_window()], capture_output=True,
                                 text=True, check=True).stdout)
        self.pids.append(pid)
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            argv = f.read().split(b'\0')[:-1]
        self.assertEqual([a.decode() for a in argv],
                         [os.path.join(FOLDER, 'sqhelp'), '-n', '18',
                          os.path.join(FOLDER, 'sqhd.hlp')])
        self.assertNotEqual(box(), '', 'F1 closed the box')
        os.kill(pid, signal.SIGTERM)
        poll(lambda: help_window() == '', 'the help window to close', DEADLINE_S)

    def end(self, pid):
        os.kill(pid, signal.SIGTERM)
        poll(lambda: icon_pid() is None, 'the icon to leave after SIGTERM', DEADLINE_S)

    def refuse(self, manager, mock, method, signature, name, text):
        mock.AddMethod(manager, method, signature, 'o' if manager == SYSTEMD_MANAGER else '',
                       raising(name, text))

    def test_gesture_refused_by_polkit(self):
        self.refuse(LOGIND_MANAGER, self.logind, 'PowerOff', 'b',
                    'org.freedesktop.DBus.Error.AccessDenied', 'Access denied')
        first = self.start()
        poll(lambda: icon_pid() is not None, 'the first icon', DEADLINE_S)
        icon = tray('snapquit_icon', 'Snapquit')
        subprocess.run(['xdotool', 'mousemove', '--window', icon, '11', '11', 'click',
                        '--repeat', '2', '--delay', '120', '1'], check=True, timeout=60)
        poll(lambda: first.poll() is not None, 'the first snapquit to end', DEADLINE_S)
        self.expect_help_from_box()
        pid = self.answer_and_expect_icon('polkit', first.pid)
        lines = self.refusal_line()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn('/S (shut down) refused', lines[0])
        self.assertIn('org.freedesktop.DBus.Error.AccessDenied', lines[0])
        self.end(pid)

    def test_switches_refused(self):
        fd = self.manager.Inhibit('shutdown:sleep', 'Mail \x1b[31mclient',
                                  'Sending\nyour mail ' + 'x' * 2000, 'block')
        self.addCleanup(os.close, fd.take())
        cases = [
            # name, switch, manager, method, error, bus, words in the line
            ('inhibitor', '/S', LOGIND_MANAGER, 'PowerOff',
             'org.freedesktop.login1.BlockedByInhibitorLock', None,
             ['"Mail [31mclient"', 'Sending your mail']),
            ('no_agent', '/R', LOGIND_MANAGER, 'Reboot',
             'org.freedesktop.DBus.Error.InteractiveAuthorizationRequired', None, []),
            ('systemd', '/W', SYSTEMD_MANAGER, 'RestartUnit',
             'org.freedesktop.systemd1.NoSuchUnit', None, []),
            ('no_logind', '/S', None, None, 'org.freedesktop.DBus.Error.ServiceUnknown',
             self.empty_bus, []),
        ]
        for name, switch, manager, method, error, bus, words in cases:
            with self.subTest(case=name):
                if manager:
                    mock = self.logind if manager == LOGIND_MANAGER else self.systemd
                    signature = 'b' if manager == LOGIND_MANAGER else 'ss'
                    self.refuse(manager, mock, method, signature, error, 'Refused \x1b]0;x\x07')
                first = self.start(switch, bus=bus)
                poll(lambda: first.poll() is not None, f'{name}: snapquit to end', DEADLINE_S)
                pid = self.answer_and_expect_icon(name, None)
                lines = self.refusal_line()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(error, lines[0])
                self.assertNotIn('\x1b', lines[0])
                self.assertNotIn('\x07', lines[0])
                self.assertNotIn('x' * 301, lines[0])
                for word in words:
                    self.assertIn(word, lines[0])
                self.end(pid)


def main():
    global FOLDER, ARTIFACTS, E2E
    FOLDER, ARTIFACTS, E2E = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)


if __name__ == '__main__':
    main()
