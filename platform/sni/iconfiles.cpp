/*
 * Writes icon pictures as PNG files into a temporary theme folder and hands out names for them. A
 * digest of the pictures is the key, so a set seen before costs no writing. If the folder cannot
 * be made, dir_ is null and both methods return empty strings.
 */
#include "platform/sni/iconfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>

namespace sq::sni {

namespace {
QString RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
}
} // namespace

IconFiles::IconFiles()
    : dir_(std::make_unique<QTemporaryDir>(RuntimeFolder() + QStringLiteral("/snapquit-XXXXXX"))) {
    // Plasma takes a theme folder only when its last part is "icons".
    if (!dir_->isValid() || !QDir(dir_->path()).mkpath(QStringLiteral("icons")))
        dir_.reset();
}

IconFiles::~IconFiles() = default;

QString IconFiles::themePath() const {
    return dir_ ? dir_->filePath(QStringLiteral("icons")) : QString();
}

QString IconFiles::nameOf(const IconPixmapList& pixmaps) {
    if (!dir_ || pixmaps.isEmpty())
        return {};
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const IconPixmap& p : pixmaps) {
        // The size is part of the key because the bytes alone are ambiguous: 4x4 and 2x8 pictures
        // have equally many.
        digest.addData(QByteArray::number(p.width) + 'x' + QByteArray::number(p.height));
        digest.addData(p.bytes);
    }
    const QByteArray key = digest.result();
    if (auto it = names_.constFind(key); it != names_.constEnd())
        return it.value();
    const QString name = QStringLiteral("snapquit-") + QString::fromLatin1(key.toHex().left(12));
    const QDir theme(themePath());
    for (const IconPixmap& p : pixmaps) {
        const QString sub = QStringLiteral("hicolor/%1x%2/apps").arg(p.width).arg(p.height);
        if (!theme.mkpath(sub) ||
            !ImageOf(p).save(theme.filePath(sub + u'/' + name + QStringLiteral(".png"))))
            return {};
    }
    // Unthemed too, for hosts that look in the folder itself.
    if (!ImageOf(pixmaps.last()).save(theme.filePath(name + QStringLiteral(".png"))))
        return {};
    // Remembered only once each file is written, so that a failed set is tried again at the next
    // call.
    names_.insert(key, name);
    return name;
}

} // namespace sq::sni
