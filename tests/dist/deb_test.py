"""The Debian package, built as the README says (a tree of its own with the distribution's
flags, then cpack): lintian finds nothing wrong with it, `dpkg -i` installs it on this machine,
the installed program runs, and `dpkg --purge` takes it all away again.

Run as: deb_test.py BUILD_DIR SOURCE_DIR
It changes the machine, so it runs only as root and only when nothing named snapquit is there
yet; otherwise it exits with 77 (skipped). Whatever happens, the package is purged at the end.
"""

import fcntl
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from installed import (BIN_LINK, LINK_TARGET, PROGRAM_DIR, PROGRAM_FILES, check_shutdown_switch,
                       expected_files)

BUILD = SOURCE = DEB = TREE = UNPACKED = None
PACKAGE = 'snapquit'
ROOT = '/usr'
LOCK_DEADLINE_S = 300
LINTIAN_OVERRIDES = os.path.join('share', 'lintian', 'overrides', PACKAGE)
# What Debian builds its packages with, every hardening feature on (as dist/buildflags.cmake).
HARDENING = 'hardening=+all'
# Informational lintian tags that still count: the ones a hardened, stripped build never gets.
INFO_TAGS_THAT_FAIL = re.compile(r'^I: \S+: (hardening-\S+|binary-has-unneeded-section)\b')
EXECUTABLES = sorted(name for name, mode in PROGRAM_FILES.items() if mode & 0o111)
MACHINE_LOCK_DEADLINE_S = 150  # another copy of this test takes well under a minute


def run(*argv, check=True, timeout=600, env=None, cwd=None):
    result = subprocess.run(argv, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                            check=False, timeout=timeout, env=env, cwd=cwd)
    if check and result.returncode != 0:
        raise AssertionError(f'{" ".join(argv)} failed ({result.returncode}):\n'
                             f'{result.stdout}{result.stderr}')
    return result


def dpkg(*args):
    """dpkg, waiting while another package tool holds its lock."""
    end = time.monotonic() + LOCK_DEADLINE_S
    while True:
        result = run('dpkg', *args, check=False)
        if result.returncode == 0:
            return result
        if 'lock' not in result.stderr or time.monotonic() > end:
            raise AssertionError(f'dpkg {" ".join(args)} failed:\n{result.stdout}{result.stderr}')
        time.sleep(0.5)


def dpkg_knows_package():
    result = run('dpkg-query', '-W', '-f=${db:Status-Abbrev}', PACKAGE, check=False)
    return result.returncode == 0 and result.stdout.strip() not in ('', 'un')


def installed_paths():
    return {os.path.join(ROOT, p) for p in expected_files()}


def owner(pattern):
    """The package holding the one file matching a dpkg -S pattern."""
    line = run('dpkg', '-S', pattern).stdout.splitlines()[0]
    return line.split(':')[0]


def build_tree(folder):
    """Configures and builds a package tree as the README does."""
    tree = os.path.join(folder, 'build-deb')
    generator = ['-G', 'Ninja'] if shutil.which('ninja') else []
    run('cmake', '-S', SOURCE, '-B', tree, *generator, '-DSNAPQUIT_DPKG_BUILDFLAGS=ON',
        '-DSNAPQUIT_TESTS=OFF', '-DCMAKE_INSTALL_PREFIX=/usr',
        '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON')
    run('cmake', '--build', tree, '-j', str(os.cpu_count() or 2), timeout=1500)
    return tree


def build_package(tree, folder):
    run('cpack', '--config', os.path.join(tree, 'CPackConfig.cmake'), '-B', folder)
    debs = [f for f in os.listdir(folder) if f.endswith('.deb')]
    if len(debs) != 1:
        raise AssertionError(f'cpack made {debs}')
    return os.path.join(folder, debs[0])


def setUpModule():
    global DEB, TREE, UNPACKED
    folder = tempfile.mkdtemp(prefix='snapquit-deb-')
    unittest.addModuleCleanup(shutil.rmtree, folder, ignore_errors=True)
    TREE = build_tree(folder)
    DEB = build_package(TREE, os.path.join(folder, 'packages'))
    UNPACKED = os.path.join(folder, 'unpacked')
    run('dpkg-deb', '-x', DEB, UNPACKED)


def dpkg_buildflags(name):
    # From the source folder, as the build asks: -ffile-prefix-map names the folder it ran in.
    env = dict(os.environ, DEB_BUILD_MAINT_OPTIONS=HARDENING)
    return shlex.split(run('dpkg-buildflags', '--get', name, env=env, cwd=SOURCE).stdout)


class Package(unittest.TestCase):
    def field(self, name):
        return run('dpkg-deb', '-f', DEB, name).stdout.strip()

    def test_control_fields(self):
        with open(os.path.join(BUILD, 'CMakeCache.txt'), encoding='utf-8') as f:
            cache = f.read()
        version = re.search(r'^CMAKE_PROJECT_VERSION:STATIC=(.*)$', cache, re.M).group(1)
        self.assertEqual(self.field('Package'), PACKAGE)
        self.assertEqual(self.field('Version'), version)
        self.assertEqual(self.field('Architecture'),
                         run('dpkg', '--print-architecture').stdout.strip())
        self.assertRegex(self.field('Maintainer'), r'^[^<>]+ <[^@<>]+@[^<>]+\.example\.org>$')
        self.assertTrue(self.field('Description'))

    def test_depends_on_the_libraries_and_the_plugins(self):
        depends = {re.split(r'[ (]', d.strip())[0] for d in self.field('Depends').split(',')}
        wanted = {'libqt6widgets6', 'libqt6dbus6', 'libqt6network6', 'libqt6svg6', 'libxcb1',
                  owner('*/qt6/plugins/platforms/libqxcb.so'),
                  owner('*/qt6/plugins/iconengines/libqsvgicon.so')}
        self.assertLessEqual(wanted, depends)

    def test_holds_the_install_and_the_link(self):
        listing = run('dpkg-deb', '-c', DEB).stdout.splitlines()
        files = {}
        for line in listing:
            if line.startswith('d'):
                continue
            path = line.split(None, 5)[5]
            path, _, target = path.partition(' -> ')
            files[os.path.normpath(path.lstrip('.'))] = target
        self.assertEqual(set(files), installed_paths() | {os.path.join(ROOT, LINTIAN_OVERRIDES)})
        self.assertEqual(files[os.path.join(ROOT, BIN_LINK)], LINK_TARGET)

    def test_lintian_finds_no_error_no_warning_and_no_missing_hardening(self):
        result = run('lintian', '--display-info', DEB, check=False)
        tags = [l for l in result.stdout.splitlines() if re.match(r'^[A-Z]: ', l)]
        print('lintian:', *(tags or ['no tags']), sep='\n  ', file=sys.stderr)
        failing = [t for t in tags if t[:2] in ('E:', 'W:') or INFO_TAGS_THAT_FAIL.match(t)]
        self.assertEqual(failing, [], result.stdout + result.stderr)
        # 2 is lintian's "an error tag was found" (checked above); 1 means lintian itself failed.
        self.assertIn(result.returncode, (0, 2), result.stdout + result.stderr)

    def test_programs_are_built_with_the_distributions_flags(self):
        wanted = dpkg_buildflags('CPPFLAGS') + dpkg_buildflags('CXXFLAGS')
        with open(os.path.join(TREE, 'compile_commands.json'), encoding='utf-8') as f:
            commands = json.load(f)
        self.assertTrue(commands)
        for entry in commands:
            with self.subTest(source=os.path.relpath(entry['file'], SOURCE)):
                argv = entry.get('arguments') or shlex.split(entry['command'])
                self.assertEqual([flag for flag in wanted if flag not in argv], [])
        # The link: relocations read-only and bound at start, as -z relro -z now make them.
        self.assertIn('-Wl,-z,now', dpkg_buildflags('LDFLAGS'))
        for name in EXECUTABLES:
            with self.subTest(program=name):
                path = os.path.join(UNPACKED, ROOT.lstrip('/'), PROGRAM_DIR, name)
                self.assertRegex(run('readelf', '-d', path).stdout, r'\(FLAGS\)\s+BIND_NOW')
                self.assertIn('GNU_RELRO', run('readelf', '-lW', path).stdout)
                sections = run('readelf', '-SW', path).stdout
                self.assertNotRegex(sections, r'\s\.(comment|note|symtab|debug_info)\s')

    def test_software_centre_entry_validates_with_the_desktop_entry(self):
        # validate-tree reads the metainfo together with the desktop entry it launches.
        result = run('appstreamcli', 'validate-tree', '--no-net', '--pedantic', '--explain',
                     UNPACKED, check=False)
        report = result.stdout + result.stderr
        self.assertEqual(result.returncode, 0, report)
        self.assertEqual([l for l in report.splitlines() if re.match(r'\s*[EWIP]:', l)], [],
                         report)


class InstallOnThisMachine(unittest.TestCase):
    """dpkg -i, run, dpkg --purge; the purge runs even when a check fails."""

    def test_installs_runs_and_goes_away(self):
        try:
            dpkg('-i', DEB)
            self.check_installed()
        finally:
            if dpkg_knows_package():
                dpkg('--purge', PACKAGE)
        self.assertFalse(dpkg_knows_package())
        self.assertEqual(sorted(p for p in installed_paths() if os.path.lexists(p)), [])
        self.assertFalse(os.path.exists(os.path.join(ROOT, PROGRAM_DIR)))

    def check_installed(self):
        listed = set(dpkg('-L', PACKAGE).stdout.splitlines())
        self.assertLessEqual(installed_paths(), listed)
        self.assertEqual(run('dpkg-query', '-W', '-f=${Status}', PACKAGE).stdout,
                         'install ok installed')
        self.assertEqual(os.path.realpath(os.path.join(ROOT, BIN_LINK)),
                         os.path.join(ROOT, PROGRAM_DIR, 'snapquit'))
        dry = run(os.path.join(ROOT, PROGRAM_DIR, 'sq5dll'), '--dry-run', '/S')
        self.assertIn('PowerOff(true)', dry.stdout)
        run('desktop-file-validate', os.path.join(ROOT, 'share', 'applications',
                                                  'snapquit.desktop'))
        self.assertEqual(run('man', '-w', 'snapquit').stdout.strip(),
                         os.path.join(ROOT, 'share', 'man', 'man1', 'snapquit.1.gz'))
        check_shutdown_switch(os.path.join(ROOT, BIN_LINK))


def hold_machine_lock():
    """One copy of this test at a time on the machine: two suites running at once would both
    find the package absent, then install and purge it under each other's feet."""
    lock = open('/run/lock/snapquit-dist-deb.lock', 'a+')
    end = time.monotonic() + MACHINE_LOCK_DEADLINE_S
    while True:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return lock  # held until the process ends
        except BlockingIOError:
            if time.monotonic() > end:
                print('SKIP: another copy of this test kept the machine for too long')
                sys.exit(77)
            time.sleep(0.2)


def main():
    global BUILD, SOURCE
    BUILD, SOURCE = (os.path.abspath(p) for p in sys.argv[1:3])
    if os.geteuid() != 0:
        print('SKIP: installing a package needs root')
        sys.exit(77)
    lock = hold_machine_lock()  # noqa: F841 (kept open for the whole run)
    for tool in ('dpkg', 'dpkg-deb', 'dpkg-shlibdeps', 'dpkg-buildflags', 'cpack', 'Xvfb',
                 'dbus-daemon', 'desktop-file-validate', 'man', 'lintian', 'appstreamcli',
                 'readelf'):
        if not shutil.which(tool):
            print(f'SKIP: no {tool}')
            sys.exit(77)
    if dpkg_knows_package():
        print(f'SKIP: dpkg already knows a package {PACKAGE}; it is not ours to remove')
        sys.exit(77)
    # dpkg would take over unpackaged files (a `cmake --install --prefix /usr`) and the purge
    # would then delete them.
    present = sorted(p for p in installed_paths() if os.path.lexists(p))
    if present:
        print(f'SKIP: files of the package are already here: {present}')
        sys.exit(77)
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)


if __name__ == '__main__':
    main()
