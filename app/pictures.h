// Resource paths of the program's pictures.
#pragma once

#include <QIcon>
#include <QString>

namespace sq::pictures {

inline const QString kLogo = QStringLiteral(":/icons/logo.svg");

// The hourglass of the loading look.
QIcon Loading();
// The wristwatch of an armed timed command, drawn for 16 and 32 pixels.
QIcon Wristwatch();

// An icon with its 16 and 32 pixel drawings, from name16.svg and name32.svg, drawn sharp at
// any size: the small drawing below 20 pixels, the large one from there on.
QIcon TwoSizes(const QString& name);

} // namespace sq::pictures
