// One icon per session. A copy holds an flock on a file named after the display in the user's
// private runtime folder; the kernel drops the lock with the process, so a copy that crashed
// leaves nothing to clean up, and a stale file never blocks.
#include "platform/session/iconlock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sq {

namespace {

// ":0" and ":0.0" are one display; a Wayland socket may be a name or a path.
QString displayName() {
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!name.isEmpty()) {
        name.prepend(QStringLiteral("wayland-"));
    } else {
        name = qEnvironmentVariable("DISPLAY");
        static const QRegularExpression screen(QStringLiteral("\\.[0-9]+$"));
        name.remove(screen);
        name.prepend(QStringLiteral("x11-"));
    }
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return name.replace(unsafe, QStringLiteral("_"));
}

// A real folder (no link) of this user's that nobody else may enter: only there can a lock be
// trusted to be ours.
bool privateFolder(const QByteArray& path) {
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0777) == 0700;
}

// The user's runtime folder when it is private; else a private folder of ours under /tmp.
QString runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && privateFolder(QFile::encodeName(xdg)))
        return xdg;
    const QString own = QDir::tempPath() + QStringLiteral("/snapquit-") + QString::number(getuid());
    const QByteArray path = QFile::encodeName(own);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!privateFolder(path))
        return {};
    if (!xdg.isEmpty())
        std::fprintf(stderr,
                     "snapquit: %s is not a folder of this user's with mode 0700; the icon's lock "
                     "is kept in %s instead\n",
                     qPrintable(xdg), qPrintable(own));
    return own;
}

} // namespace

bool ClaimIconLock(int& lock) {
    if (lock >= 0)
        return true;
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) {
        // No place to tell the session by: start as every copy did before.
        std::fprintf(stderr, "snapquit: no private folder for the icon's lock; more than one "
                             "copy may show its icon\n");
        return true;
    }
    const QByteArray file =
        QFile::encodeName(folder + QStringLiteral("/snapquit-icon-") + displayName() + ".lock");
    // Close-on-exec: the programs this copy starts (a fresh copy among them) must not inherit it.
    const int fd = open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != getuid()) {
        // Another user's lock says nothing about this user's copies.
        std::fprintf(stderr, "snapquit: %s belongs to another user; it is not obeyed\n",
                     file.constData());
        close(fd);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        if (held)
            std::fprintf(stderr,
                         "snapquit: another copy has its icon on this display (it holds "
                         "%s)\n",
                         file.constData());
        return !held;
    }
    lock = fd;
    return true;
}

void ReleaseIconLock(int& lock) {
    if (lock < 0)
        return;
    close(lock);
    lock = -1;
}

} // namespace sq
