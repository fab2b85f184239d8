// One icon per session. A copy holds an flock on a file named after the display
// in the user's runtime folder; the kernel drops the lock with the process, so a copy that
// crashed leaves nothing to clean up, and a stale file never blocks.
#include "platform/session/iconlock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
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

// The user's runtime folder; without XDG_RUNTIME_DIR a private folder of ours under /tmp, used
// only when it is a real folder of this user's that nobody else may enter.
QString runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        return xdg;
    const QString own = QDir::tempPath() + QStringLiteral("/snapquit-") + QString::number(getuid());
    const QByteArray path = QFile::encodeName(own);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return own;
}

} // namespace

bool ClaimIconLock(int& lock) {
    if (lock >= 0)
        return true;
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return true; // no place to tell the session by: start as every copy did before
    const QByteArray file =
        QFile::encodeName(folder + QStringLiteral("/snapquit-icon-") + displayName() + ".lock");
    // Close-on-exec: the programs this copy starts (a fresh copy among them) must not inherit it.
    const int fd = open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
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
