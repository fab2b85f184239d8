"""What an install holds, and a real run of it: "/s" on an empty store, in a private Xvfb, with
the system bus pointed at a private dbusmock logind. PowerOff(true) in the mock's call log
proves that the program found the sq5dll installed beside it and that this sq5dll works.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'companion'))
from privatebus import PrivateBus, _die_with_parent, calls, poll  # noqa: E402

LOGIND = ('org.freedesktop.login1', '/org/freedesktop/login1')
PROGRAM_DIR = os.path.join('libexec', 'snapquit')
PROGRAM_FILES = {'snapquit': 0o755, 'sq5dll': 0o755, 'sqhelp': 0o755, 'sqhd.hlp': 0o644}
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
BIN_LINK = os.path.join('bin', 'snapquit')
LINK_TARGET = '../libexec/snapquit/snapquit'
METAINFO = 'org.example.snapquit.metainfo.xml'


def expected_files():
    """Every file and link an install puts under its prefix, relative to it."""
    files = {os.path.join(PROGRAM_DIR, name) for name in PROGRAM_FILES}
    files |= {BIN_LINK,
              os.path.join('share', 'applications', 'snapquit.desktop'),
              os.path.join('share', 'icons', 'hicolor', 'scalable', 'apps', 'snapquit.svg'),
              os.path.join('share', 'man', 'man1', 'snapquit.1.gz'),
              os.path.join('share', 'man', 'man1', 'sq5dll.1.gz'),
              os.path.join('share', 'man', 'man1', 'sqhelp.1.gz'),
              os.path.join('share', 'metainfo', METAINFO),
              os.path.join('share', 'doc', 'snapquit', 'copyright'),
              os.path.join('share', 'doc', 'snapquit', 'changelog.gz')}
    files |= {os.path.join('share', 'icons', 'hicolor', f'{s}x{s}', 'apps', 'snapquit.png')
              for s in ICON_SIZES}
    return files


class Xvfb:
    """An X server on a display number of its own choosing (-displayfd)."""

    def __init__(self, folder):
        read_end, write_end = os.pipe()
        self._log = open(os.path.join(folder, 'xvfb.log'), 'wb')
        self._process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1280x800x24', '-nolisten',
             'tcp', '-noreset'], pass_fds=[write_end], stdin=subprocess.DEVNULL,
            stdout=self._log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number.isdigit():
            self.close()
            raise AssertionError('Xvfb did not start')
        self.display = ':' + number

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=30)
        self._log.close()


def program_env(home, bus_address, display):
    """Only what the program needs: private folders, the private bus, no session bus."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(('DBUS_', 'XDG_', 'QT_', 'WAYLAND_', 'DISPLAY'))}
    for sub in ('config', 'runtime', 'cache'):
        os.makedirs(os.path.join(home, sub), mode=0o700, exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, 'config'),
               XDG_RUNTIME_DIR=os.path.join(home, 'runtime'),
               XDG_CACHE_HOME=os.path.join(home, 'cache'), DISPLAY=display,
               QT_QPA_PLATFORM='xcb', DBUS_SYSTEM_BUS_ADDRESS=bus_address,
               DBUS_SESSION_BUS_ADDRESS='unix:path=' + os.path.join(home, 'no-bus'))
    return env


def check_shutdown_switch(snapquit):
    """`snapquit /s` powers off through the mock and ends; raises AssertionError otherwise."""
    folder = tempfile.mkdtemp(prefix='snapquit-installed-')
    bus = PrivateBus(folder)
    xvfb = None
    try:
        logind = bus.spawn_template('logind', *LOGIND)
        # This program powers the machine off: never let it reach the real system bus.
        if folder not in bus.address:
            raise AssertionError(f'not a private bus: {bus.address}')
        xvfb = Xvfb(folder)
        home = os.path.join(folder, 'home')
        log_path = os.path.join(folder, 'snapquit.log')
        with open(log_path, 'wb') as log:
            program = subprocess.Popen([snapquit, '/s'], cwd=folder,
                                       env=program_env(home, bus.address, xvfb.display),
                                       stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        try:
            def powered_off():
                return ('PowerOff', [True]) in calls(logind)

            try:
                poll(powered_off, 'PowerOff(true) from the installed sq5dll', 120)
                poll(lambda: program.poll() is not None, 'snapquit to end after the switch', 60)
            except AssertionError as e:
                with open(log_path, encoding='utf-8', errors='replace') as f:
                    raise AssertionError(f'{e}; logind saw {calls(logind)}; snapquit said:\n'
                                         f'{f.read()}') from None
            if program.returncode != 0:
                raise AssertionError(f'snapquit ended with status {program.returncode}')
            if calls(logind) != [('PowerOff', [True])]:
                raise AssertionError(f'logind saw more than one call: {calls(logind)}')
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
    finally:
        if xvfb:
            xvfb.close()
        bus.close()
        shutil.rmtree(folder, ignore_errors=True)
