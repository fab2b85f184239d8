// Whether a window's icon is the program's picture, compared as the title bar would draw it.
#pragma once

#include "resources/programicon.h"

#include <QImage>
#include <QPixmap>

namespace sq {

inline bool IsProgramIcon(const QIcon& icon) {
    const auto drawn = [](const QIcon& i) {
        return i.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    return !icon.isNull() && drawn(icon) == drawn(ProgramIcon());
}

} // namespace sq
