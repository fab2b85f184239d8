"""`cmake --install` into a temporary prefix, then the program run from there.

Run as: install_test.py BUILD_DIR SOURCE_DIR
"""

import gzip
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from installed import (BIN_LINK, ICON_SIZES, LINK_TARGET, PROGRAM_DIR, PROGRAM_FILES,
                       check_shutdown_switch, expected_files)

BUILD = SOURCE = None


def install(prefix, *extra):
    result = subprocess.run(['cmake', '--install', BUILD, '--prefix', prefix, *extra],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f'cmake --install failed:\n{result.stdout}{result.stderr}')


def installed_files(prefix):
    found = set()
    for folder, _, files in os.walk(prefix):
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    return found


def png_facts(path):
    """(width, height, bit depth, colour type, any pixel drawn) of a PNG file."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise AssertionError(f'{path} is not a PNG')
    pos, header, pixels = 8, None, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            pixels += body
        pos += 12 + length
    # Filtered rows of a blank (all transparent) picture are all zero bytes.
    return (*header, any(zlib.decompress(pixels)))


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix='snapquit-prefix-')
        cls.addClassCleanup(shutil.rmtree, cls.prefix, ignore_errors=True)
        install(cls.prefix)
        cls.folder = os.path.join(cls.prefix, PROGRAM_DIR)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_program_folder_holds_the_four_files(self):
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(PROGRAM_FILES))
        for name, mode in PROGRAM_FILES.items():
            with self.subTest(file=name):
                info = os.lstat(os.path.join(self.folder, name))
                self.assertTrue(stat.S_ISREG(info.st_mode))
                self.assertEqual(stat.S_IMODE(info.st_mode), mode)
        with open(os.path.join(SOURCE, 'help', 'sqhd.hlp'), 'rb') as a, \
                open(os.path.join(self.folder, 'sqhd.hlp'), 'rb') as b:
            self.assertEqual(a.read(), b.read())

    def test_bin_link_is_relative_and_leads_to_the_program_folder(self):
        link = self.path(BIN_LINK)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.readlink(link), LINK_TARGET)
        self.assertEqual(os.path.realpath(link), os.path.join(self.folder, 'snapquit'))
        self.assertEqual(os.listdir(self.path('bin')), ['snapquit'])

    def test_executables_do_not_point_into_the_build(self):
        for name in ('snapquit', 'sq5dll', 'sqhelp'):
            with self.subTest(file=name):
                dynamic = subprocess.run(['readelf', '-d', os.path.join(self.folder, name)],
                                         capture_output=True, text=True, check=True).stdout
                for line in dynamic.splitlines():
                    if 'RPATH' in line or 'RUNPATH' in line:
                        self.assertNotIn(os.path.realpath(BUILD), line)
                        self.assertNotIn(os.path.realpath(SOURCE), line)

    def test_desktop_entry_icons_and_manual(self):
        desktop = self.path('share', 'applications', 'snapquit.desktop')
        result = subprocess.run(['bash', os.path.join(SOURCE, 'tests', 'dist',
                                                      'desktop_file_test.sh'), desktop],
                                capture_output=True, text=True, check=False)
        self.assertIn(result.returncode, (0, 77), result.stdout + result.stderr)
        hicolor = self.path('share', 'icons', 'hicolor')
        with open(os.path.join(SOURCE, 'resources', 'icons', 'snapquit.svg'), 'rb') as a, \
                open(os.path.join(hicolor, 'scalable', 'apps', 'snapquit.svg'), 'rb') as b:
            self.assertEqual(a.read(), b.read())
        for size in ICON_SIZES:
            with self.subTest(size=size):
                png = os.path.join(hicolor, f'{size}x{size}', 'apps', 'snapquit.png')
                self.assertEqual(png_facts(png), (size, size, 8, 6, True))
        self.assertEqual(sorted(os.listdir(hicolor)),
                         sorted([f'{s}x{s}' for s in ICON_SIZES] + ['scalable']))
        for program in ('snapquit', 'sq5dll', 'sqhelp'):
            with self.subTest(page=program), \
                    gzip.open(self.path('share', 'man', 'man1', f'{program}.1.gz'), 'rb') as a, \
                    open(os.path.join(SOURCE, 'dist', f'{program}.1'), 'rb') as b:
                self.assertEqual(a.read(), b.read())

    def test_copyright_and_changelog(self):
        doc = self.path('share', 'doc', 'snapquit')
        with open(os.path.join(SOURCE, 'dist', 'copyright'), 'rb') as a, \
                open(os.path.join(doc, 'copyright'), 'rb') as b:
            self.assertEqual(a.read(), b.read())
        with open(os.path.join(doc, 'changelog.gz'), 'rb') as f:
            packed = f.read()
        # gzip -9n: no file name, no time stamp (the same bytes from every build), best packing.
        flags, mtime, extra = struct.unpack('<BIB', packed[3:9])
        self.assertEqual((packed[:3], flags & 0x08, mtime, extra), (b'\x1f\x8b\x08', 0, 0, 2))
        with open(os.path.join(SOURCE, 'dist', 'changelog'), 'rb') as f:
            self.assertEqual(gzip.decompress(packed), f.read())

    def test_nothing_else_is_installed(self):
        self.assertEqual(installed_files(self.prefix), expected_files())

    def test_installed_companion_dry_run(self):
        result = subprocess.run([os.path.join(self.folder, 'sq5dll'), '--dry-run', '/S'],
                                capture_output=True, text=True, timeout=60, check=False,
                                env={'PATH': os.environ.get('PATH', '/usr/bin:/bin'),
                                     'HOME': self.prefix,
                                     'DBUS_SYSTEM_BUS_ADDRESS': 'unix:path=/nonexistent'})
        self.assertEqual((result.returncode, result.stderr), (0, ''))
        self.assertIn('PowerOff(true)', result.stdout)

    def test_switch_from_bin_starts_the_installed_companion(self):
        check_shutdown_switch(self.path(BIN_LINK))


class Autostart(unittest.TestCase):
    def test_component_installs_only_the_autostart_entry(self):
        prefix = tempfile.mkdtemp(prefix='snapquit-autostart-')
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        install(prefix, '--component', 'autostart')
        entry = os.path.join('etc', 'xdg', 'autostart', 'snapquit.desktop')
        self.assertEqual(installed_files(prefix), {entry})
        with open(os.path.join(SOURCE, 'dist', 'snapquit.desktop'), 'rb') as a, \
                open(os.path.join(prefix, entry), 'rb') as b:
            self.assertEqual(a.read(), b.read())


def main():
    global BUILD, SOURCE
    BUILD, SOURCE = (os.path.abspath(p) for p in sys.argv[1:3])
    for tool in ('cmake', 'readelf', 'Xvfb', 'dbus-daemon'):
        if not shutil.which(tool):
            print(f'SKIP: no {tool}')
            sys.exit(77)
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)


if __name__ == '__main__':
    main()
