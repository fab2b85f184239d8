"""sq5dll's refusals, against python-dbusmock's logind and a mocked systemd on a private bus:
each error named on its one line, inhibitors named, foreign text made safe, deadlines kept.

Run as: test_refusals.py PATH_TO_SQ5DLL [unittest arguments, e.g. a class name]
"""

import os
import socket
import sys
import threading
import unittest

import dbus

import test_sq5dll
from test_sq5dll import (CompanionCase, LOGIND, LOGIND_MANAGER, SYSTEMD, SYSTEMD_MANAGER,
                         SYSTEMD_METHODS)


def raising(name, text):
    return f'raise dbus.exceptions.DBusException({text!r}, name={name!r})'


class Refusals(CompanionCase):
    """logind's and systemd's refusals, each named on the one line, foreign text made safe."""

    @classmethod
    def spawn_services(cls):
        cls.logind = cls.bus.spawn_template('logind', *LOGIND)
        cls.systemd = cls.bus.spawn_plain(*SYSTEMD, SYSTEMD_MANAGER, SYSTEMD_METHODS)
        cls.mocks = [cls.logind, cls.systemd]
        cls.manager = dbus.Interface(cls.bus.connection.get_object(*LOGIND), LOGIND_MANAGER)

    def refuse(self, switch, name, text):
        if switch in ('/S', '/R'):
            method = 'PowerOff' if switch == '/S' else 'Reboot'
            self.logind.AddMethod(LOGIND_MANAGER, method, 'b', '', raising(name, text))
        else:
            method = 'StartUnit' if switch == '/D' else 'RestartUnit'
            self.systemd.AddMethod(SYSTEMD_MANAGER, method, 'ss', 'o', raising(name, text))

    def test_each_refusal_is_one_line_with_its_error(self):
        cases = [
            ('/S', 'org.freedesktop.DBus.Error.AccessDenied', 'Access denied'),
            ('/R', 'org.freedesktop.DBus.Error.InteractiveAuthorizationRequired',
             'Interactive authentication required.'),
            ('/S', 'org.freedesktop.login1.BlockedByInhibitorLock',
             'Operation denied due to active block inhibitor'),
            ('/R', 'org.freedesktop.login1.OperationInProgress', 'already in progress'),
            ('/S', 'org.freedesktop.DBus.Error.NoReply', 'Did not receive a reply'),
            ('/W', 'org.freedesktop.systemd1.NoSuchUnit', 'Unit display-manager.service not found.'),
            ('/D', 'org.freedesktop.DBus.Error.AccessDenied', 'Access denied'),
        ]
        for switch, name, text in cases:
            with self.subTest(switch=switch, error=name):
                self.refuse(switch, name, text)
                self.assert_refused(self.run_companion(switch), switch, name, text)

    def test_block_inhibitors_of_shutdown_are_named(self):
        held = [self.manager.Inhibit(*lock) for lock in [
            ('shutdown:sleep', 'Mail client', 'Sending your mail', 'block'),
            ('sleep', 'Player', 'Playing a film', 'block'),
            ('shutdown', 'Saver', 'Saving the session', 'delay'),
            ('idle:shutdown', 'Burner', 'Writing a disc', 'block-weak'),
        ]]
        for fd in held:
            self.addCleanup(os.close, fd.take())
        for switch in ('/S', '/R'):
            with self.subTest(switch=switch):
                for error in ('org.freedesktop.login1.BlockedByInhibitorLock',
                              'org.freedesktop.DBus.Error.AccessDenied'):
                    self.refuse(switch, error, 'denied')
                    result = self.run_companion(switch)
                    self.assert_refused(result, error, '"Mail client"', 'Sending your mail',
                                        '"Burner"', 'Writing a disc', 'process 123456',
                                        'user 1000')
                    for other in ('Player', 'Saver'):
                        self.assertNotIn(other, result.stderr)
        # systemd's refusals are not logind's: no inhibitors asked for.
        self.refuse('/W', 'org.freedesktop.DBus.Error.AccessDenied', 'denied')
        self.assertNotIn('Mail client', self.run_companion('/W').stderr)

    def test_foreign_text_is_bounded_and_without_control_characters(self):
        hostile = 'Refused \x1b[31mred\x1b[0m \x1b]0;title\x07 bell\x07\nnext\r\tline \u202eevil ' + 'x' * 5000
        fd = self.manager.Inhibit('shutdown', 'Who \x1b[2J' + 'w' * 2000, 'Why\n' + 'y' * 2000,
                                  'block')
        self.addCleanup(os.close, fd.take())
        self.refuse('/S', 'org.freedesktop.DBus.Error.AccessDenied', hostile)
        result = self.run_companion('/S')
        self.assert_refused(result, 'Refused [31mred', 'next line')
        line = result.stderr.rstrip('\n')
        self.assertFalse([c for c in line if ord(c) < 32 or 127 <= ord(c) < 160], repr(line))
        self.assertNotIn('\u202e', line)
        for filler in 'xwy':
            self.assertIn(filler * 250, line)
            self.assertNotIn(filler * 301, line)

    def test_a_display_that_does_not_open_leaves_the_line_alone(self):
        self.refuse('/S', 'org.freedesktop.DBus.Error.AccessDenied', 'Access denied')
        absent = os.path.join(self.folder, 'no-wayland')
        for display in ({'DISPLAY': ':97531'}, {'WAYLAND_DISPLAY': absent},
                        {'DISPLAY': ':97531', 'QT_QPA_PLATFORM': 'xcb'}):
            with self.subTest(display=display):
                self.assert_refused(self.run_companion('/S', display=display), '/S',
                                    'org.freedesktop.DBus.Error.AccessDenied')


class Silent(CompanionCase):
    """A bus that accepts and never answers, and a logind whose ListInhibitors never answers:
    both run out of their short deadline and still end in one refusal line."""

    def test_a_bus_that_never_answers_is_a_refusal(self):
        path = os.path.join(self.folder, 'silent')
        server = socket.socket(socket.AF_UNIX)
        server.bind(path)
        server.listen(8)
        self.addCleanup(server.close)
        accepted = []

        def serve():
            while True:
                try:
                    conn, _ = server.accept()
                except OSError:
                    return
                accepted.append(conn)
                threading.Thread(target=lambda c=conn: [None for _ in iter(lambda: c.recv(4096), b'')],
                                 daemon=True).start()

        threading.Thread(target=serve, daemon=True).start()
        self.assert_refused(self.run_companion('/S', bus_address='unix:path=' + path), '/S',
                            'no system bus', 'did not answer within 10 seconds')

    def test_list_inhibitors_that_never_answers_leaves_the_refusal(self):
        logind = self.bus.spawn_plain(*LOGIND, LOGIND_MANAGER, [
            ('PowerOff', 'b', '', raising('org.freedesktop.DBus.Error.AccessDenied', 'no')),
            ('ListInhibitors', '', 'a(ssssuu)', 'import time; time.sleep(40); ret = []')])
        del logind
        self.assert_refused(self.run_companion('/S'), '/S',
                            'org.freedesktop.DBus.Error.AccessDenied')


def main():
    test_sq5dll.SQ5DLL = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)


if __name__ == '__main__':
    main()
