"""The software-centre entry (AppStream metainfo): it validates without a single remark, and
it agrees with the desktop entry, the changelog and the project's version.

Run as: metainfo_test.py SOURCE_DIR PROJECT_VERSION
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

SOURCE = VERSION = None
COMPONENT_ID = 'org.example.snapquit'


def dist(name):
    return os.path.join(SOURCE, 'dist', name)


def metainfo_path():
    return dist(COMPONENT_ID + '.metainfo.xml')


def changelog_field(field):
    return subprocess.run(['dpkg-parsechangelog', '-l', dist('changelog'), '-S', field],
                          capture_output=True, text=True, check=True).stdout.strip()


def desktop_value(key):
    with open(dist('snapquit.desktop'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('['):
                if line.strip() != '[Desktop Entry]':
                    break
            elif line.startswith(key + '='):
                return line.strip().split('=', 1)[1]
    return None


class Metainfo(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = ET.parse(metainfo_path()).getroot()

    def text(self, path):
        node = self.root.find(path)
        self.assertIsNotNone(node, path)
        return node.text.strip()

    def test_validates_without_remarks(self):
        # --pedantic: even the notes a software centre would not act on count here.
        result = subprocess.run(['appstreamcli', 'validate', '--no-net', '--pedantic',
                                 '--explain', metainfo_path()],
                                capture_output=True, text=True, check=False)
        report = result.stdout + result.stderr
        self.assertEqual(result.returncode, 0, report)
        self.assertEqual([l for l in report.splitlines() if re.match(r'\s*[EWIP]:', l)], [],
                         report)

    def test_a_desktop_application_named_by_its_domain(self):
        self.assertEqual(self.root.get('type'), 'desktop-application')
        self.assertEqual(self.text('id'), COMPONENT_ID)
        # The id is the project's mail domain reversed, as for the address updates come from.
        domain = self.text('update_contact').split('@')[1]
        self.assertEqual('.'.join(reversed(domain.split('.'))), COMPONENT_ID)
        self.assertEqual(self.text('name'), desktop_value('Name'))
        self.assertEqual(self.text('project_license'), 'GPL-3.0-or-later')
        self.assertEqual(self.root.find('content_rating').get('type'), 'oars-1.1')
        self.assertTrue(self.root.findall('description/p'))

    def test_points_at_the_desktop_entry_and_the_program(self):
        launchable = self.root.find('launchable')
        self.assertEqual(launchable.get('type'), 'desktop-id')
        self.assertEqual(launchable.text, 'snapquit.desktop')
        self.assertTrue(os.path.isfile(dist(launchable.text)))
        self.assertEqual([b.text for b in self.root.findall('provides/binary')],
                         [desktop_value('Exec')])
        self.assertEqual([c.text for c in self.root.findall('categories/category')],
                         [c for c in desktop_value('Categories').split(';') if c])

    def test_release_is_this_version_as_the_changelog_dates_it(self):
        releases = self.root.findall('releases/release')
        self.assertTrue(releases)
        newest = releases[0]
        self.assertEqual(newest.get('version'), VERSION)
        self.assertEqual(changelog_field('Version'), VERSION)
        changelog_date = datetime.datetime.strptime(changelog_field('Date'),
                                                    '%a, %d %b %Y %H:%M:%S %z')
        self.assertEqual(newest.get('date'), changelog_date.date().isoformat())


def main():
    global SOURCE, VERSION
    SOURCE, VERSION = os.path.abspath(sys.argv[1]), sys.argv[2]
    for tool in ('appstreamcli', 'dpkg-parsechangelog'):
        if not shutil.which(tool):
            print(f'SKIP: no {tool}')
            sys.exit(77)
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)


if __name__ == '__main__':
    main()
