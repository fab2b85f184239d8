// Starting the user's programs and the screen saver.
#pragma once

#include <QString>

namespace sq {

// Opens path as the desktop's shell would: the whole text is one file name.
void RunProg(const QString& path);
// Starts the screen saver named in the Advanced tab, with "/S".
void ScrS();

} // namespace sq
