// Opening the About window from the menu or as the only window of a "/?" start, and the two
// windows' whereabouts for the tests.
#pragma once

#include <QString>

class QWidget;

namespace sq {

class Form1;
class Form2;

// The menu's "About Snapquit": creates the window if needed, centres it and shows it modeless.
void ShowAbout();
// The "/?" start: the same, but the window's "OK" ends the program.
void ShowAboutOnly();
// Opens the picture window (or brings it back) over the whole screen.
void ShowForm2();

// The open window, or null.
Form1* OpenForm1();
Form2* OpenForm2();

// The compiler's "Mmm dd yyyy" as "Month d, yyyy"; empty if it cannot be read.
QString BuildDateText(const char* compilerDate);

} // namespace sq
