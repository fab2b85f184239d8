"""Each program's manual page and its own usage text agree, switch by switch: the OPTIONS of
snapquit.1, sq5dll.1 and sqhelp.1 list exactly the switches that `--help` lists (the lower-case
spellings of a /-switch besides). Each program answers -h, --help and --version on standard
output with status 0 and no display, and each page formats without a warning.
Arguments: the checkout, the build folder, the project's version.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SOURCE, BUILD, VERSION = sys.argv[1:4]
PROGRAMS = ('snapquit', 'sq5dll', 'sqhelp')
# No display, no bus: the answers must not need them.
ENV = {k: v for k, v in os.environ.items()
       if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
ENV['DBUS_SESSION_BUS_ADDRESS'] = 'unix:path=/nonexistent/bus'


def run(program, *args):
    return subprocess.run([os.path.join(BUILD, program), *args], capture_output=True, text=True,
                          env=ENV, stdin=subprocess.DEVNULL, timeout=60, check=False)


def usage_names(text):
    """The names of the usage's list: its lines "  NAMES  what it does"."""
    names = set()
    for line in text.splitlines():
        match = re.match(r'^  ([/-]\S*(?: \S+)*?)(?:  |$)', line)
        if match:
            names |= set(match.group(1).split(', '))
    return names


def page(program):
    return os.path.join(SOURCE, 'dist', program + '.1')


def render(path):
    return subprocess.run(['man', '-l', path], capture_output=True, text=True, check=True,
                          env={**ENV, 'MANWIDTH': '200', 'LC_ALL': 'C.UTF-8'}).stdout


def man_names(program):
    """The tags of the page's OPTIONS entries. Each tag (the line after .TP) is set on a line of
    its own behind a marker, so the rendered text says where a tag ends."""
    with open(page(program), encoding='utf-8') as f:
        lines = f.read().splitlines()
    marked = []
    i = 0
    while i < len(lines):
        if lines[i].startswith('.TP') and i + 1 < len(lines):
            marked += ['.PP', 'TAG:', lines[i + 1], '.br']
            i += 2
            continue
        marked.append(lines[i])
        i += 1
    with tempfile.NamedTemporaryFile('w', suffix='.1', encoding='utf-8') as f:
        f.write('\n'.join(marked) + '\n')
        f.flush()
        text = render(f.name)
    names = set()
    section = None
    for line in text.splitlines():
        if re.match(r'^[A-Z][A-Z ]*$', line):
            section = line
        elif section == 'OPTIONS' and line.strip().startswith('TAG: '):
            names |= set(line.strip()[len('TAG: '):].split(', '))
    return names


class Pages(unittest.TestCase):
    def test_options_are_the_usage_switches(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                result = run(program, '--help')
                self.assertEqual(result.returncode, 0, result.stderr)
                usage = usage_names(result.stdout)
                self.assertTrue({'-h', '--help', '--version'} <= usage, result.stdout)
                documented = man_names(program)
                self.assertEqual(usage - documented, set(), f'{program}.1 lacks these')
                upper = {name.upper() for name in usage if name.startswith('/')}
                extra = {name for name in documented - usage
                         if not (name.startswith('/') and name.upper() in upper)}
                self.assertEqual(extra, set(), f'{program} --help lacks these')

    def test_pages_format_without_warnings(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                result = subprocess.run(['groff', '-man', '-ww', '-z', page(program)],
                                        capture_output=True, text=True, check=False)
                self.assertEqual((result.returncode, result.stderr), (0, ''))
                # The check Debian's lintian makes of a page.
                result = subprocess.run(
                    ['man', '--warnings', '-E', 'UTF-8', '-l', '-Tutf8', '-Z', page(program)],
                    capture_output=True, text=True, check=False,
                    env={**ENV, 'LC_ALL': 'C.UTF-8', 'MANROFFSEQ': '', 'MANWIDTH': '80'})
                self.assertEqual((result.returncode, result.stderr), (0, ''))


class Information(unittest.TestCase):
    def test_help_and_version_on_stdout_with_status_0(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                help_text = run(program, '--help')
                self.assertEqual((help_text.returncode, help_text.stderr), (0, ''))
                self.assertTrue(help_text.stdout.lower().startswith(f'usage: {program} '),
                                help_text.stdout)
                self.assertEqual(run(program, '-h').stdout, help_text.stdout)
                version = run(program, '--version')
                self.assertEqual((version.returncode, version.stdout, version.stderr),
                                 (0, f'{program} {VERSION}\n', ''))

    def test_snapquit_usage_names_where_settings_and_help_live(self):
        text = run('snapquit', '--help').stdout
        for words in ('$XDG_CONFIG_HOME/Snapquit/Snapquit.conf',
                      '~/.config/Snapquit/Snapquit.conf', 'sqhelp', 'sqhd.hlp'):
            self.assertIn(words, text)


if __name__ == '__main__':
    for tool in ('man', 'groff'):
        if not any(os.access(os.path.join(d, tool), os.X_OK)
                   for d in os.environ.get('PATH', '').split(os.pathsep)):
            print(f'SKIP: no {tool}')
            sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
