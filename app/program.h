// Facts about this run that several modules need: the command-line text, the support address,
// the program's own files.
#pragma once

#include <QString>

class QWidget;

namespace sq {

// The argument text after the program name, taken as a whole.
QString CommandLineText();
void SetCommandLineText(const QString& text);

// Another copy holds the session's icon: this one was started only to carry out its switch.
bool IconHeldElsewhere();
void SetIconHeldElsewhere(bool elsewhere);

// The address placed after "contact " in messages.
QString SupportAddress();

// Path of one of the program's own files in the program's folder, as this host names it.
QString ProgramFile(const QString& base);
// The help file beside the executable.
QString HelpFilePath();

// Places a window in the middle of the screen: left = screen width / 2 - window width / 2,
// top likewise.
void PlaceInMiddle(QWidget& window);

// Shows a window that the user asked for: normal whatever state it was left in (minimized by
// the wizard, or a minimize the window manager still keeps from an earlier showing), raised and
// with the focus.
void ShowInFront(QWidget& window);

// The layouts were drawn for an 8-point sans: the desktop's default family at that size.
void ApplyProgramFont();
// The program's picture for every window that sets none of its own.
void ApplyProgramIcon();

} // namespace sq
