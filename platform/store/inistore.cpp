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

QString setAside;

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

// The file's bytes; empty when there is no file (a dangling link included); nullopt when it
// cannot be read.
std::optional<QByteArray> readBytes(const QString& file) {
    const QFileInfo fi(file);
    if (!fi.exists())
        return QByteArray();
    if (!fi.isFile())
        return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

std::optional<IniDoc> readStore(const QString& path, const QString& section) {
    if (!folderUsable(path))
        return std::nullopt;
    const QString target = finalTarget(path);
    if (target.isEmpty())
        return std::nullopt;
    auto bytes = readBytes(target);
    if (!bytes)
        return std::nullopt;
    return ParseIni(std::move(*bytes), section);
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
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 && writeFully(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), path.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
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
        const auto bytes = readBytes(fi.filePath());
        if (!bytes || !ParseIni(*bytes, section).understood)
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
    const QString path = StorePath(app);
    const QString dir = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(dir) && !QDir().mkpath(dir))
        return false;
    if (!QFileInfo(dir).isDir())
        return false;
    QFile::setPermissions(dir, kPrivateDir);

    // The lock of QSettings too, so earlier builds running at the same time wait their turn.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kLockStaleMs);
    if (!lock.tryLock(kLockWaitMs))
        return false;
    QString target = finalTarget(path);
    if (target.isEmpty())
        return false;
    auto bytes = readBytes(target);
    if (!bytes)
        return false;
    IniDoc doc = ParseIni(std::move(*bytes), section);
    QString aside;
    if (!doc.understood) {
        // Not ours to rewrite: it goes aside whole (a link as the link), a new store in its place.
        aside = moveAside(path);
        if (aside.isEmpty())
            return false;
        target = path;
        doc = ParseIni(QByteArray(), section);
    }
    if (!writeWhole(target, IniEdit(doc, section, values))) {
        if (!aside.isEmpty())
            renameNoReplace(aside, path);
        return false;
    }
    removeOrphans(target, section);
    if (!aside.isEmpty())
        setAside = aside;
    return true;
}

QString TakeSetAsideStore() {
    return std::exchange(setAside, QString());
}

} // namespace sq
