#include "platform/linux/inistore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace sq {

namespace {

constexpr auto kPrivateDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;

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

// The folder and file are made private before QSettings writes: its atomic save keeps the
// permissions of the file it replaces.
bool prepareForWrite(const QString& path) {
    const QString dir = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir))
            return false;
        QFile::setPermissions(dir, kPrivateDir);
    }
    if (!QFileInfo(dir).isDir())
        return false;
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.setPermissions(kPrivateFile);
    }
    return true;
}

QString fullKey(const QString& section, const QString& key) {
    return section + '/' + key;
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
    const QString path = StorePath(app);
    if (!folderUsable(path))
        return std::nullopt;
    const QFileInfo file(path);
    if (file.exists() && (!file.isFile() || !file.isReadable()))
        return std::nullopt;
    QSettings s(path, QSettings::IniFormat);
    if (s.status() == QSettings::AccessError)
        return std::nullopt;
    // A damaged file reads as what could be parsed: the next save writes a clean one.
    SettingValues values;
    for (const QString& key : keys)
        values.emplace_back(key, s.value(fullKey(section, key)).toString());
    return values;
}

bool StoreWrite(const QString& app, const QString& section, const QString& key,
                const QString& value) {
    return StoreWriteAll(app, section, {{key, value}});
}

bool StoreWriteAll(const QString& app, const QString& section, const SettingValues& values) {
    const QString path = StorePath(app);
    if (!prepareForWrite(path))
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            // One sync: QSettings merges the changes into the file under its lock and replaces
            // the file whole.
            QSettings s(path, QSettings::IniFormat);
            for (const auto& [key, value] : values)
                s.setValue(fullKey(section, key), value);
            s.sync();
            if (s.status() == QSettings::NoError)
                return true;
            if (s.status() == QSettings::AccessError)
                return false;
        }
        // The file on disk cannot be parsed, so it cannot be merged into: keep it aside and
        // start a clean one rather than lose the save.
        const QString aside = path + ".damaged";
        QFile::remove(aside);
        if (!QFile::rename(path, aside) || !prepareForWrite(path))
            return false;
    }
    return false;
}

} // namespace sq
