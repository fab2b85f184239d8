#pragma once
// sq5dll on the desktop. It runs after snapquit has ended and taken its icon away, so a refusal
// must be shown where the user looks: a message box, then snapquit started again so the icon
// comes back. Without a display everything stays on stderr.

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <memory>

namespace sq {

struct CompanionApplication {
    std::unique_ptr<QCoreApplication> app;
    bool desktop = false; // a display was named and opened: boxes can be shown
};

// The application object for sq5dll, with a GUI when DISPLAY or WAYLAND_DISPLAY names a display
// that opens. Only argv[0] is handed to Qt: the companion reads its own arguments.
CompanionApplication CreateCompanionApplication(char* argv0);

// Shows text in a box titled "Snapquit" whose Help and F1 open topic 18 of the help file beside
// sq5dll, then starts snapquit again from sq5dll's folder (else from sqpathstr). A snapquit
// that starts from neither is reported in a second box and on err.
void ShowRefusalAndReturn(const QString& text, QTextStream& err);

} // namespace sq
