#include "platform/store/inistore.h"

#include "platform/store/inidoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sq {

namespace {

constexpr auto kPrivateDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Another copy's save holds the lock for milliseconds. A lock whose holder cannot be seen alive
// (a copy killed before it wrote its number into the lock) is taken over once it is this old,
// within the wait.
constexpr int kLockWaitMs = 5000;
constexpr int kLockStaleMs = 3000;

// A store larger than this (one holds a few kilobytes) is no store of this program's: it is
// not read, and counts as a file the program does not understand.
constexpr qint64 kMaxStoreBytes = qint64(1) << 20;

QString setAside;
QString lastError;

bool failed(const QString& file, const QString& reason) {
    lastError = file + QStringLiteral(": ") + reason;
    return false;
}

std::nullopt_t unreadable(const QString& file, const QString& reason) {
    failed(file, reason);
    return std::nullopt;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The store's folder, or the nearest folder above it that exists, must be a folder: a plain
// file anywhere on the way makes the store unreachable, not merely absent.
bool folderUsable(const QString& path) {
    QString dir = QFileInfo(path).absolutePath();
    while (!QFileInfo::exists(dir)) {
        const QString up = QFileInfo(dir).absolutePath();
        if (up == dir)
            break;
        dir = up;
    }
    return QFileInfo(dir).isDir();
}

// The file a link leads to, link after link; the path itself when it is no link; "" for a loop.
QString finalTarget(const QString& path) {
    QString p = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo fi(p);
        if (!fi.isSymLink())
            return p;
        p = fi.symLinkTarget();
        if (p.isEmpty())
            return QString();
    }
    return QString();
}

struct Contents {
    QByteArray bytes;
    bool tooBig = false; // above kMaxStoreBytes, and not read
};

std::optional<Contents> readOpen(int fd, const QString& file) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return unreadable(file, systemReason(errno));
    if (S_ISDIR(st.st_mode))
        return unreadable(file, systemReason(EISDIR));
    if (!S_ISREG(st.st_mode))
        return unreadable(file, QStringLiteral("not a regular file"));
    Contents c;
    if (st.st_size > kMaxStoreBytes) {
        c.tooBig = true;
        return c;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(file, systemReason(errno));
        if (n == 0)
            return c;
        c.bytes.append(buffer, n);
        if (c.bytes.size() > kMaxStoreBytes) // grown since
            return Contents{QByteArray(), true};
    }
}

// The file's bytes; none when there is no file (a dangling link included); nullopt, with the
// reason kept, when it cannot be read. Never more than kMaxStoreBytes are read.
std::optional<Contents> readBytes(const QString& file) {
    // Not held up by a named pipe, which is then refused.
    const int fd =
        ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT)
        return Contents{};
    if (fd < 0)
        return unreadable(file, systemReason(errno));
    auto contents = readOpen(fd, file);
    ::close(fd);
    return contents;
}

IniDoc parse(Contents contents, const QString& section) {
    if (contents.tooBig) {
        IniDoc doc;
        doc.section = section;
        return doc;
    }
    return ParseIni(std::move(contents.bytes), section);
}

std::optional<IniDoc> readStore(const QString& path, const QString& section) {
    if (!folderUsable(path))
        return unreadable(QFileInfo(path).absolutePath(), systemReason(ENOTDIR));
    const QString target = finalTarget(path);
    if (target.isEmpty())
        return unreadable(path, systemReason(ELOOP));
    auto contents = readBytes(target);
    if (!contents)
        return std::nullopt;
    return parse(std::move(*contents), section);
}

// rename(2) that never replaces what is at to: a link moves as the link it is.
bool renameNoReplace(const QString& from, const QString& to) {
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second name, then the first one dropped.
    return ::link(f.constData(), t.constData()) == 0 && ::unlink(f.constData()) == 0;
}

// Moves the file at path, whole, to the first free <path>.damaged[.N]; "" when it cannot.
QString moveAside(const QString& path) {
    for (int n = 0; n < 100; ++n) {
        const QString aside =
            path + QStringLiteral(".damaged") + (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        if (QFileInfo(aside).exists() || QFileInfo(aside).isSymLink())
            continue;
        return renameNoReplace(path, aside) ? aside : QString();
    }
    return QString();
}

// Six letters of both cases, as the leftovers of cut saves are recognised by.
QByteArray randomTail() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (;;) {
        QByteArray tail;
        for (int i = 0; i < 6; ++i)
            tail += kLetters[QRandomGenerator::system()->bounded(52)];
        if (tail.toLower() != tail && tail.toUpper() != tail)
            return tail;
    }
}

bool writeFully(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The new file beside the old one, every byte written and synced before it is renamed over
// it, each step checked: on any error the old file is as it was and the new one is gone.
// (QSaveFile buffers the data and lets an error of its last flush pass as a commit.)
bool writeWhole(const QString& target, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(target);
    QByteArray temp;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temp = path + '.' + randomTail();
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failed(QFile::decodeName(temp), systemReason(errno));
    bool ok = ::fchmod(fd, 0600) == 0 && writeFully(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.constData(), path.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return failed(QFile::decodeName(temp), systemReason(error));
    }
    // The rename itself made durable; the new file is in place whatever this says.
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

QString lockReason(const QLockFile& lock) {
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("held by another copy for more than %1 seconds")
            .arg(kLockWaitMs / 1000);
    case QLockFile::PermissionError:
        return systemReason(EACCES);
    default:
        return QStringLiteral("could not be written");
    }
}

// What saves cut short leave beside the store (QSaveFile's "<store>.XXXXXX", earlier builds'
// too): six letters of both cases, our own plain file, holding a store. A name a user would
// give a copy ("backup", "before") is all one case and stays.
void removeOrphans(const QString& target, const QString& section) {
    const QFileInfo store(target);
    static const QRegularExpression tail(QStringLiteral("^[A-Za-z]{6}$"));
    const QString prefix = store.fileName() + u'.';
    const QDir dir = store.absoluteDir();
    const auto entries =
        dir.entryInfoList({prefix + QStringLiteral("??????")},
                          QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo& fi : entries) {
        const QString rest = fi.fileName().mid(prefix.size());
        if (!tail.match(rest).hasMatch() || rest.toLower() == rest || rest.toUpper() == rest)
            continue;
        if (fi.ownerId() != ::getuid() || fi.isSymLink())
            continue;
        auto contents = readBytes(fi.filePath());
        if (!contents || !parse(std::move(*contents), section).understood)
            continue;
        QFile::remove(fi.filePath());
    }
}

} // namespace

QString StorePath(const QString& app) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + app +
           '/' + app + ".conf";
}

std::optional<QString> StoreRead(const QString& app, const QString& section, const QString& key) {
    const auto values = StoreReadAll(app, section, {key});
    if (!values)
        return std::nullopt;
    return values->front().second;
}

std::optional<SettingValues> StoreReadAll(const QString& app, const QString& section,
                                          const QStringList& keys) {
    lastError.clear();
    const auto doc = readStore(StorePath(app), section);
    if (!doc)
        return std::nullopt;
    SettingValues values;
    for (const QString& key : keys)
        values.emplace_back(key, doc->understood ? IniRead(*doc, section, key) : QString());
    return values;
}

bool StoreWrite(const QString& app, const QString& section, const QString& key,
                const QString& value) {
    return StoreWriteAll(app, section, {{key, value}});
}

bool StoreWriteAll(const QString& app, const QString& section, const SettingValues& values) {
    lastError.clear();
    const QString path = StorePath(app);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(dir) && !QDir().mkpath(dir))
        return failed(dir, systemReason(errno));
    if (!QFileInfo(dir).isDir())
        return failed(dir, systemReason(ENOTDIR));
    QFile::setPermissions(dir, kPrivateDir);

    // The lock of QSettings too, so earlier builds running at the same time wait their turn.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kLockStaleMs);
    if (!lock.tryLock(kLockWaitMs))
        return failed(path + QStringLiteral(".lock"), lockReason(lock));
    QString target = finalTarget(path);
    if (target.isEmpty())
        return failed(path, systemReason(ELOOP));
    auto contents = readBytes(target);
    if (!contents)
        return false;
    IniDoc doc = parse(std::move(*contents), section);
    QString aside;
    if (!doc.understood) {
        // Not ours to rewrite: it goes aside whole (a link as the link), a new store in its place.
        aside = moveAside(path);
        if (aside.isEmpty())
            return failed(path, systemReason(errno));
        target = path;
        doc = ParseIni(QByteArray(), section);
    }
    const QByteArray edited = IniEdit(doc, section, values);
    // It could not be read back.
    if (edited.size() > kMaxStoreBytes)
        return failed(target, QStringLiteral("it would grow past %1 bytes").arg(kMaxStoreBytes));
    if (!writeWhole(target, edited)) {
        if (!aside.isEmpty())
            renameNoReplace(aside, path);
        return false;
    }
    removeOrphans(target, section);
    if (!aside.isEmpty())
        setAside = aside;
    lastError.clear();
    return true;
}

QString TakeSetAsideStore() {
    return std::exchange(setAside, QString());
}

QString StoreError() {
    return lastError;
}

} // namespace sq
