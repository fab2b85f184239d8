// The icon's pictures as files of an icon theme folder of our own, for hosts that re-read every
// property on each change (Plasma): the blink of an armed command then sends them a name each
// second, not all its pictures. Each picture is written once; the folder goes with the object.
#pragma once

#include "platform/sni/types.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace sq::sni {

class IconFiles {
public:
    IconFiles();
    ~IconFiles();
    IconFiles(const IconFiles&) = delete;
    IconFiles& operator=(const IconFiles&) = delete;

    // The folder hosts look names up in (IconThemePath); empty when it could not be made.
    QString themePath() const;
    // The name of the pictures, written on first use; empty when they could not be written.
    QString nameOf(const IconPixmapList& pixmaps);

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QHash<QByteArray, QString> names_; // by a digest of the pictures
};

} // namespace sq::sni
