// The drives the drive list offers and whether a folder can be read. On this host a drive is a
// mounted file system a user would recognise; tests put their own answers in Disks().
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace sq {

struct DriveEntry {
    QString root; // the mount point: "/", "/home", "/media/usb"
    QString text; // as the drive list shows it: "/ (root)", "/home", "/media/usb (STICK)"
};

// The mounted file systems worth offering, "/" first and the rest by path.
std::vector<DriveEntry> MountedDrives();
// Whether a file system mounted at root with this type is one a user would pick: not the
// kernel's and run-time file systems, not snap images or container layers.
bool IsUserVolume(const QString& root, const QByteArray& fileSystemType);
// The drive's name in the list: its mount point, with the label when it has one.
QString DriveText(const QString& root, const QString& label);
// A folder whose entries can be listed and which can be entered.
bool CanReadDirectory(const QString& path);

struct DiskAccess {
    std::function<std::vector<DriveEntry>()> drives = MountedDrives;
    std::function<bool(const QString&)> canRead = CanReadDirectory;
};
// What the directory lists use; a test swaps in drives of its own or an unreadable one.
DiskAccess& Disks();

} // namespace sq
