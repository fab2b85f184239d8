"""sq5dll against python-dbusmock's logind and a mocked systemd on a private system bus.

Run as: test_sq5dll.py PATH_TO_SQ5DLL [unittest arguments, e.g. a class name]
Each class has its own bus, temporary folder and settings, so classes run in parallel.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

from privatebus import Monitor, PrivateBus, calls, poll

SQ5DLL = None

LOGIND = ('org.freedesktop.login1', '/org/freedesktop/login1')
SYSTEMD = ('org.freedesktop.systemd1', '/org/freedesktop/systemd1')
SYSTEMD_MANAGER = 'org.freedesktop.systemd1.Manager'
LOGIND_MANAGER = 'org.freedesktop.login1.Manager'
JOB = 'ret = dbus.ObjectPath("/org/freedesktop/systemd1/job/1")'
SYSTEMD_METHODS = [('StartUnit', 'ss', 'o', JOB), ('RestartUnit', 'ss', 'o', JOB)]

ISOLATE = [('StartUnit', ['multi-user.target', 'isolate'])]
STUB = '#!/usr/bin/python3\nimport sys\nopen(sys.argv[0] + ".ran", "w").write(repr(sys.argv[1:]))\n'


def read(path):
    """The file's text, or None while it does not exist."""
    try:
        with open(path, encoding='utf-8') as f:
            return f.read()
    except FileNotFoundError:
        return None


class CompanionCase(unittest.TestCase):
    """A private bus and temporary folder for the class; a fresh settings folder per test."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='sq5dll-test-')
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.bus = PrivateBus(cls.folder)
        cls.addClassCleanup(cls.bus.close)
        cls.spawn_services()

    @classmethod
    def spawn_services(cls):
        cls.mocks = []

    def setUp(self):
        for mock in self.mocks:
            mock.ClearCalls()
        self.home = tempfile.mkdtemp(dir=self.folder, prefix='home-')
        self.config = os.path.join(self.home, 'config')

    def run_companion(self, *args, bus_address=None, cwd=None, display=None):
        address = bus_address or self.bus.address
        # Never let a test reach the real system bus: this program powers the machine off.
        self.assertIn(self.folder, address)
        # No display unless a test names one: without it everything is on stderr.
        env = {k: v for k, v in os.environ.items()
               if not k.startswith('DBUS_') and k not in ('DISPLAY', 'WAYLAND_DISPLAY')}
        env.update(DBUS_SYSTEM_BUS_ADDRESS=address, XDG_CONFIG_HOME=self.config,
                   HOME=self.home, **(display or {}))
        return subprocess.run([SQ5DLL, *args], env=env, cwd=cwd or self.home,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=60, check=False)

    def write_settings(self, **keys):
        os.makedirs(os.path.join(self.config, 'Snapquit'), exist_ok=True)
        lines = ['[Configuration]'] + [f'{k}={v}' for k, v in keys.items()]
        with open(os.path.join(self.config, 'Snapquit', 'Snapquit.conf'), 'w',
                  encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')

    def make_file(self, relative, text=STUB, mode=0o755):
        path = os.path.join(self.home, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        os.chmod(path, mode)
        return path

    def assert_refused(self, result, *words):
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, '')
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertTrue(lines[0].startswith('sq5dll: '), lines[0])
        self.assertIn('refused', lines[0])
        for word in words:
            self.assertIn(word, lines[0])


class WithServices(CompanionCase):
    @classmethod
    def spawn_services(cls):
        cls.logind = cls.bus.spawn_template('logind', *LOGIND)
        cls.systemd = cls.bus.spawn_plain(*SYSTEMD, SYSTEMD_MANAGER, SYSTEMD_METHODS)
        cls.mocks = [cls.logind, cls.systemd]

    def assert_calls(self, logind, systemd):
        self.assertEqual(calls(self.logind), logind)
        self.assertEqual(calls(self.systemd), systemd)


class Switches(WithServices):
    CASES = [
        # switch, logind calls, systemd calls
        ('/S', [('PowerOff', [True])], []),
        ('/R', [('Reboot', [True])], []),
        ('/W', [], [('RestartUnit', ['display-manager.service', 'replace'])]),
        ('/D', [], ISOLATE),
    ]

    @classmethod
    def spawn_services(cls):
        super().spawn_services()
        cls.monitor = Monitor(cls.bus.address)

    def test_each_switch_makes_its_one_call(self):
        for switch, logind, systemd in self.CASES:
            with self.subTest(switch=switch):
                self.setUp()
                result = self.run_companion(switch)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, '', ''))
                self.assert_calls(logind, systemd)

    def test_calls_let_polkit_ask_the_user(self):
        for switch, destination, method in [('/S', LOGIND[0], 'PowerOff'),
                                            ('/R', LOGIND[0], 'Reboot'),
                                            ('/W', SYSTEMD[0], 'RestartUnit'),
                                            ('/D', SYSTEMD[0], 'StartUnit')]:
            with self.subTest(switch=switch):
                self.monitor.seen.clear()
                self.setUp()
                self.assertEqual(self.run_companion(switch).returncode, 0)
                self.assertEqual(self.monitor.wait_for(destination, method),
                                 [(destination, method, True)])

    def test_dry_run_prints_the_call_and_makes_none(self):
        for switch, words in [
                ('/S', ['org.freedesktop.login1', '/org/freedesktop/login1', LOGIND_MANAGER,
                        'PowerOff(true)']),
                ('/R', ['org.freedesktop.login1', LOGIND_MANAGER, 'Reboot(true)']),
                ('/W', ['org.freedesktop.systemd1', '/org/freedesktop/systemd1', SYSTEMD_MANAGER,
                        'RestartUnit("display-manager.service", "replace")']),
                ('/D', ['org.freedesktop.systemd1', 'StartUnit("multi-user.target", "isolate")'])]:
            with self.subTest(switch=switch):
                self.setUp()
                result = self.run_companion('--dry-run', switch)
                self.assertEqual((result.returncode, result.stderr), (0, ''))
                self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)
                for word in words:
                    self.assertIn(word, result.stdout)
                self.assert_calls([], [])


class Usage(WithServices):
    CASES = [
        [], ['/x'], [''], ['/s'], ['/r'], ['S'], ['/SS'], ['/S '], ['/S', '/R'], ['/S', '/S'],
        ['--dry-run'], ['/S', '--dry-run'], ['--dry-run', '--dry-run', '/S'], ['--dry-run', ''],
        ['--help', '/S'], ['-h', '-h'], ['/S', '--version'], ['--dry-run', '--help'], ['-help'],
        ['--HELP'], ['-H'],
    ]

    def test_anything_but_one_switch_prints_usage_and_calls_nothing(self):
        for args in self.CASES:
            with self.subTest(args=args):
                result = self.run_companion(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, '')
                self.assertTrue(result.stderr.startswith('sq5dll: '), result.stderr)
                self.assertIn('Usage: sq5dll [--dry-run] /S | /R | /D | /W', result.stderr)
                self.assert_calls([], [])

    def test_help_and_version_alone_answer_on_stdout_and_call_nothing(self):
        for args, start in [(['--help'], 'Usage: sq5dll [--dry-run] /S | /R | /D | /W\n'),
                            (['-h'], 'Usage: sq5dll [--dry-run] /S | /R | /D | /W\n'),
                            (['--version'], 'sq5dll ')]:
            with self.subTest(args=args):
                result = self.run_companion(*args)
                self.assertEqual((result.returncode, result.stderr), (0, ''))
                self.assertTrue(result.stdout.startswith(start), result.stdout)
                self.assert_calls([], [])


class TextMode(WithServices):
    """/D starts the user's shortcut when the settings name an executable file."""

    def expect_started(self, stub, result):
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, '', ''))
        poll(lambda: read(stub + '.ran') == '[]', 'the shortcut to run with no arguments')
        self.assert_calls([], [])

    def test_shortcut_in_folder_starts_with_no_arguments(self):
        # Blanks in both names: the path is one argv entry, never split by a shell.
        stub = self.make_file('dos shortcuts/Exit To Text')
        self.write_settings(sqwinstr=os.path.dirname(stub), sqmsdosstr='Exit To Text')
        self.expect_started(stub, self.run_companion('/D'))

    def test_absolute_file_name_ignores_the_folder(self):
        stub = self.make_file('elsewhere/textmode')
        self.write_settings(sqwinstr='/nonexistent', sqmsdosstr=stub)
        self.expect_started(stub, self.run_companion('/D'))

    def test_without_a_usable_shortcut_systemd_isolates(self):
        self.make_file('shortcuts/textmode')
        cases = {
            'no settings file': None,
            'the defaults': {'sqwinstr': 'c:\\\\windows', 'sqmsdosstr': 'Exit To Dos.pif'},
            'no file name': {'sqwinstr': os.path.join(self.home, 'shortcuts'), 'sqmsdosstr': ''},
            'not executable': {'sqwinstr': self.home,
                               'sqmsdosstr': os.path.basename(
                                   self.make_file('plain.txt', mode=0o644))},
            'a folder': {'sqwinstr': self.home, 'sqmsdosstr': 'shortcuts'},
            # Relative to the current folder it exists, but a relative folder is not trusted.
            'relative folder': {'sqwinstr': 'shortcuts', 'sqmsdosstr': 'textmode'},
            'missing file': {'sqwinstr': self.home, 'sqmsdosstr': 'absent'},
        }
        for name, keys in cases.items():
            with self.subTest(case=name):
                settings = os.path.join(self.config, 'Snapquit', 'Snapquit.conf')
                if os.path.exists(settings):
                    os.remove(settings)
                if keys is not None:
                    self.write_settings(**keys)
                self.systemd.ClearCalls()
                result = self.run_companion('/D', cwd=self.home)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, '', ''))
                self.assert_calls([], ISOLATE)
                self.assertFalse(os.path.exists(os.path.join(self.home, 'shortcuts',
                                                             'textmode.ran')))

    def test_dry_run_names_the_shortcut_and_starts_nothing(self):
        stub = self.make_file('shortcuts/textmode')
        self.write_settings(sqwinstr=os.path.dirname(stub), sqmsdosstr='textmode')
        result = self.run_companion('--dry-run', '/D')
        self.assertEqual((result.returncode, result.stderr), (0, ''))
        self.assertIn(stub, result.stdout)
        self.assertFalse(os.path.exists(stub + '.ran'))
        self.assert_calls([], [])

    def test_shortcut_that_cannot_start_is_refused_without_isolating(self):
        stub = self.make_file('shortcuts/garbage', text='not a program\n')
        self.write_settings(sqwinstr=os.path.dirname(stub), sqmsdosstr='garbage')
        self.assert_refused(self.run_companion('/D'), '/D', stub)
        self.assert_calls([], [])

    def test_unreadable_settings_are_refused_without_isolating(self):
        # Root reads any file, so the store is made unreadable by a folder in the file's place
        # or a plain file in the folder's place.
        for name, blocker in [('folder as file', os.path.join('Snapquit', 'Snapquit.conf')),
                              ('file as folder', 'Snapquit')]:
            with self.subTest(case=name):
                self.setUp()
                path = os.path.join(self.config, blocker)
                if name == 'folder as file':
                    os.makedirs(path)
                else:
                    os.makedirs(self.config)
                    open(path, 'w', encoding='utf-8').close()
                for args in (['/D'], ['--dry-run', '/D']):
                    self.assert_refused(self.run_companion(*args), '/D', 'Snapquit.conf')
                self.assert_calls([], [])


class NoServices(CompanionCase):
    """Neither logind nor systemd on the bus, or no bus at all."""

    def test_missing_service_is_refused_naming_the_error(self):
        for switch, service in [('/S', 'org.freedesktop.login1'),
                                ('/R', 'org.freedesktop.login1'),
                                ('/W', 'org.freedesktop.systemd1'),
                                ('/D', 'org.freedesktop.systemd1')]:
            with self.subTest(switch=switch):
                self.setUp()
                self.assert_refused(self.run_companion(switch), switch, service,
                                    'org.freedesktop.DBus.Error.ServiceUnknown')

    def test_no_system_bus_is_refused(self):
        absent = 'unix:path=' + os.path.join(self.folder, 'no-such-socket')
        for switch in ('/S', '/R', '/W', '/D'):
            with self.subTest(switch=switch):
                self.assert_refused(self.run_companion(switch, bus_address=absent), switch,
                                    'no system bus')


class Denied(CompanionCase):
    """The services answer with an error, as when polkit says no."""

    DENY = ('raise dbus.exceptions.DBusException("Access denied", '
            'name="org.freedesktop.DBus.Error.AccessDenied")')

    @classmethod
    def spawn_services(cls):
        cls.logind = cls.bus.spawn_plain(*LOGIND, LOGIND_MANAGER,
                                         [('PowerOff', 'b', '', cls.DENY),
                                          ('Reboot', 'b', '', cls.DENY)])
        cls.systemd = cls.bus.spawn_plain(*SYSTEMD, SYSTEMD_MANAGER,
                                          [(m, 'ss', 'o', cls.DENY) for m in
                                           ('StartUnit', 'RestartUnit')])
        cls.mocks = [cls.logind, cls.systemd]

    def test_refusal_is_reported_and_nothing_else_tried(self):
        for switch, logind, systemd in Switches.CASES:
            with self.subTest(switch=switch):
                self.setUp()
                self.assert_refused(self.run_companion(switch), switch,
                                    'org.freedesktop.DBus.Error.AccessDenied', 'Access denied')
                self.assertEqual(calls(self.logind), logind)
                self.assertEqual(calls(self.systemd), systemd)


def main():
    global SQ5DLL
    SQ5DLL = os.path.abspath(sys.argv[1])
    if not os.access(SQ5DLL, os.X_OK) or not stat.S_ISREG(os.stat(SQ5DLL).st_mode):
        sys.exit(f'not an executable: {SQ5DLL}')
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)


if __name__ == '__main__':
    main()
