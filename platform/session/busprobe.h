// Whether a D-Bus bus answers, asked over a socket of our own with a deadline: libdbus (and so
// QtDBus and Qt's accessibility bridge) waits for ever on a bus that accepts and stays silent.
#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>

namespace sq {

enum class BusAnswer {
    Answers,     // it authenticated us and answered Hello (or refused a mechanism: it talks)
    Silent,      // it took the connection and said nothing before the deadline
    Unreachable, // nothing took the connection: libdbus fails fast there too
    Unknown,     // an address we cannot probe (autolaunch:, unixexec: ...): left to libdbus
};

// Probes the first address of a D-Bus address list that takes a connection, as libdbus would
// connect to it, within deadlineMs in all.
BusAnswer ProbeBus(const QString& address, int deadlineMs);

// The session bus address libdbus would use: $DBUS_SESSION_BUS_ADDRESS, else the user bus in
// $XDG_RUNTIME_DIR when it is there; empty when libdbus would autolaunch one.
QString SessionBusAddress();
// $DBUS_SYSTEM_BUS_ADDRESS, else the well-known socket.
QString SystemBusAddress();

// Before anything uses the session bus: when it does not answer, points this process (and so
// every later use by Qt or by us) at an address that fails at once, keeps the real one for the
// programs we start, and says so once on stderr. False when the bus was found silent.
bool KeepOffSilentSessionBus(int deadlineMs = 2000);

// The environment of the programs we start: ours, with the session bus we were given.
QProcessEnvironment ChildEnvironment();

// A connection for answers that come after the call returns (a pause, a notification's
// action), so it stays open for the run: one per address and kind, probed as above before its
// first use; a disconnected one when the bus does not answer. An empty address: libdbus's own
// session bus.
QDBusConnection KeptBus(const QString& address, const QString& kind);

} // namespace sq
