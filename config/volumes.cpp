#include "config/volumes.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace sq {

namespace {

bool under(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + '/');
}

// File systems that hold no files of the user's: the kernel's, memory-backed ones and images.
const char* const kHiddenTypes[] = {
    "autofs",   "binfmt_misc", "bpf",      "cgroup",  "cgroup2",    "configfs",   "debugfs",
    "devpts",   "devtmpfs",    "efivarfs", "fusectl", "fuse.lxcfs", "hugetlbfs",  "mqueue",
    "nsfs",     "overlay",     "proc",     "pstore",  "ramfs",      "rpc_pipefs", "securityfs",
    "squashfs", "sysfs",       "tmpfs",    "tracefs",
};

} // namespace

bool IsUserVolume(const QString& root, const QByteArray& fileSystemType) {
    for (const char* type : kHiddenTypes)
        if (fileSystemType == type)
            return false;
    for (const char* folder : {"/proc", "/sys", "/dev"})
        if (under(root, QLatin1String(folder)))
            return false;
    // Removable media of the desktop's own mounting live under /run/media.
    if (under(root, QStringLiteral("/run")))
        return root.startsWith(QLatin1String("/run/media/"));
    return true;
}

QString DriveText(const QString& root, const QString& label) {
    if (!label.isEmpty())
        return root + QStringLiteral(" (") + label + ')';
    return root == QLatin1String("/") ? QStringLiteral("/ (root)") : root;
}

std::vector<DriveEntry> MountedDrives() {
    // The root is always offered, whatever it is mounted from (a container's is an overlay).
    std::vector<DriveEntry> out{{QStringLiteral("/"), DriveText("/", QStorageInfo::root().name())}};
    std::vector<DriveEntry> rest;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        if (!v.isValid() || !v.isReady() || root == QLatin1String("/") ||
            !IsUserVolume(root, v.fileSystemType()) || !QFileInfo(root).isDir())
            continue;
        // A file system mounted twice at one place, or bind mounts of single files, once only.
        if (std::any_of(rest.begin(), rest.end(),
                        [&](const DriveEntry& d) { return d.root == root; }))
            continue;
        rest.push_back({root, DriveText(root, v.name())});
    }
    std::sort(rest.begin(), rest.end(),
              [](const DriveEntry& a, const DriveEntry& b) { return a.root < b.root; });
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

bool CanReadDirectory(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

DiskAccess& Disks() {
    static DiskAccess access;
    return access;
}

} // namespace sq
