#include "resources/programicon.h"

#include <QPixmap>

namespace sq {

QIcon ProgramIcon() {
    // Drawn at the sizes title bars, task bars and window switchers ask for: an icon of the
    // drawing alone lists no sizes, and X11 window managers are then handed none.
    static const QIcon icon = [] {
        const QIcon drawing(QStringLiteral(":/program/snapquit.svg"));
        QIcon sized;
        for (int side : {16, 22, 24, 32, 48, 64})
            sized.addPixmap(drawing.pixmap(QSize(side, side)));
        return sized;
    }();
    return icon;
}

} // namespace sq
