// Where the tests keep their screenshots to look at.
#pragma once

#include <QString>

namespace sq {

// artifacts/ of the source tree at 96 dpi; artifacts/<dpi>dpi/ on a screen of another density
// (QT_FONT_DPI=120), so the pictures of both stand side by side. Created when missing.
QString ArtifactsDir();

} // namespace sq
