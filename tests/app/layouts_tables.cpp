// Geometry and captions of the six windows drawn in resources/layouts, as the program wants them.
#include "tests/app/layouts_tables.h"

namespace layouts {

namespace {

// Pads a heading so that its underline runs on as a rule across the label: "Programmed by:" has 14
// characters and gets 82 blanks, 96 in all. The caption test compares the whole string, so the
// count here must equal the number of blanks in the layout. The clipping test strips the trailing
// blanks before it measures, which is why these captions may be far wider than their 257 px
// labels.
QString blanks(const char* text, int count) {
    return QString::fromUtf8(text) + QString(count, u' ');
}

// Sizes are those of the window's client area, in pixels. Each enlarged window grew by as much as
// the controls inside it moved: SQwindow gained 16 px in height, so Command1 at 328 with a height
// of 25 ends at 353 of 362, and Death gained 27 px in width, so Cancel ends at 299 + 73 = 372 of
// 379. Change such a control and its window together. A true in the fourth column makes the test
// demand a minimum and maximum size equal to the size given here.
const Client clientTable[] = {
    {"SQwindow", 335, 362, true, "Welcome!"}, // 346 high: room for the longer message
    {"Death", 379, 53, true, "Snapquit"},     // 352 wide: room for the longest message
    {"PopupFrm", 329, 202, true, "Configure Snapquit"},
    {"Wizard", 333, 157, true, "Snapquit Shortcut Wizard"},
    {"Form1", 334, 325, true, "Snapquit"},
    {"Form2", 640, 480, false, "QRV"},
};

// Geometry is the design's twips / 15, rounded. Where a caption did not fit in 8-point DejaVu Sans
// the control is larger, as its comment says. "< &Back" and "OK" are 1 px narrower than rounding
// gives, so that they no longer overlap the button beside them.
const Control controlTable[] = {
    {"SQwindow", nullptr, "Image1", "QLabel", 8, 8, 318, 109, "", Picture | Stretched},
    // The welcome text wraps to 13 lines: message 169 high (was 153), msg2 and Command1 16 lower.
    {"SQwindow", nullptr, "message", "QLabel", 16, 120, 305, 169,
     "You should not see this message.  Please contact support@snapquit.example.org", Wrap},
    {"SQwindow", nullptr, "msg2", "QLabel", 8, 296, 321, 25, "", Centre | Bold},
    {"SQwindow", nullptr, "Label1", "QLabel", 281, -4, 51, 13, "^", Centre | Bold},
    {"SQwindow", nullptr, "Command1", "QPushButton", 120, 328, 105, 25, "Thanks!", Default},

    // The MS-DOS message needs 247 px (was 225); Cancel moves 27 right to keep clear of it.
    {"Death", nullptr, "Command1", "QPushButton", 299, 16, 73, 25, "Cancel", Default},
    {"Death", nullptr, "TimeUp", "QLabel", 120, 32, 73, 17, "20 seconds", Centre},
    {"Death", nullptr, "Message", "QLabel", 48, 8, 247, 17, "Working...", Centre},
    {"Death", nullptr, "Image1", "QLabel", 8, 8, 32, 32, "", Picture},

    {"PopupFrm", nullptr, "JesterPic", "QLabel", 8, 8, 32, 32, "", Picture | Stretched},
    // Three lines, not two: 39 high (was 33); it already reaches the right edge.
    {"PopupFrm", nullptr, "Label1", "QLabel", 48, 8, 281, 39,
     "This window will allow you to create or modify the choices that appear when the popup menu "
     "is displayed.",
     Wrap},
    {"PopupFrm", nullptr, "Info1", "QLabel", 16, 51, 121, 17, "Name of Menu Item:", 0},
    {"PopupFrm", nullptr, "PopupName", "QLineEdit", 160, 48, 153, 19, "Menu Item", 0},
    {"PopupFrm", nullptr, "Info2", "QLabel", 16, 77, 121, 17, "Menu Item's Task:", 0},
    {"PopupFrm", nullptr, "PopupTask", "QComboBox", 160, 72, 153, 21, "shutdown", 0},
    {"PopupFrm", nullptr, "PopupFrame", "QGroupBox", 16, 96, 297, 57, "&Other", Disabled},
    {"PopupFrm", "PopupFrame", "Info3", "QLabel", 8, 16, 209, 17, "Run Custom Program:", 0},
    {"PopupFrm", "PopupFrame", "PopupOtherFile", "QLineEdit", 8, 32, 217, 19, "", Disabled},
    {"PopupFrm", "PopupFrame", "PopupBrowse", "QPushButton", 232, 24, 57, 25, "Browse", Disabled},
    {"PopupFrm", nullptr, "Command1", "QPushButton", 32, 168, 89, 25, "C&reate", Default},
    {"PopupFrm", nullptr, "Command2", "QPushButton", 208, 168, 89, 25, "&Cancel", 0},

    // "1." needs 26 px (was 25); page 5 wraps to 8 lines, 104 high (was 97), down to Line1.
    {"Wizard", nullptr, "StepNum", "QLabel", 8, 8, 26, 33, "", Bold},
    {"Wizard", nullptr, "StepInfo", "QLabel", 32, 16, 289, 104, "Loading...", Wrap},
    {"Wizard", nullptr, "Line1", "QFrame", 8, 120, 321, 1, "", 0},
    {"Wizard", nullptr, "Check1", "QCheckBox", 8, 128, 113, 17, "Always On Top", 0},
    {"Wizard", nullptr, "Command1", "QPushButton", 128, 128, 64, 25, "< &Back", Disabled},
    {"Wizard", nullptr, "Command2", "QPushButton", 192, 128, 65, 25, "&Next >", 0},
    {"Wizard", nullptr, "Command3", "QPushButton", 264, 128, 65, 25, "Close", 0},

    {"Form1", nullptr, "Image3", "QLabel", 8, 0, 318, 109, "", Picture | Stretched},
    {"Form1", nullptr, "Label3", "QLabel", 8, 112, 321, 17, "version 5.10s for Windows 95", Centre},
    {"Form1", nullptr, "Label4", "QLabel", 40, 144, 257, 17, blanks("Programmed by:", 82),
     Underline},
    {"Form1", nullptr, "Label6", "QLabel", 32, 160, 265, 17, "the Snapquit developers", Right},
    {"Form1", nullptr, "Label5", "QLabel", 40, 176, 257, 17, blanks("Last update on:", 89),
     Underline},
    {"Form1", nullptr, "Label7", "QLabel", 32, 192, 265, 17, "April 12, 1997", Right},
    {"Form1", nullptr, "Label9", "QLabel", 40, 208, 257, 17,
     blanks("For more information, contact:", 82), Underline},
    {"Form1", nullptr, "Label10", "QLabel", 32, 224, 265, 17, "support@snapquit.example.org",
     Right},
    {"Form1", nullptr, "Label12", "QLabel", 40, 240, 257, 17,
     blanks("For information about updates, visit:", 76), Underline},
    {"Form1", nullptr, "Label11", "QLabel", 32, 256, 265, 17, "https://snapquit.example.org/",
     Right},
    {"Form1", nullptr, "Command1", "QPushButton", 56, 280, 112, 25, "OK", Default},
    {"Form1", nullptr, "Command2", "QPushButton", 168, 280, 113, 25, "Legal Info", 0},
    {"Form1", nullptr, "Label8", "QLabel", 0, 312, 337, 17,
     "Copyright (C) 1997 the Snapquit developers", Centre},
    {"Form1", nullptr, "Image1", "QLabel", 120, 312, 51, 14, "", Picture},

    {"Form2", nullptr, "Label1", "QLabel", 8, 8, 73, 25, "QRV", Bold},
    {"Form2", nullptr, "Image1", "QLabel", 239, 141, 162, 197, "", Picture},
    {"Form2", nullptr, "Command1", "QPushButton", 266, 338, 107, 28, "OK", Default},
};

// Texts the windows put into these controls while the program runs; they must fit as well.
const char* const dir = "/usr/local/bin"; // a typical folder of the executable
// Several rows may name the same control, since each text is set and measured in turn. A row
// carries no geometry or parent: the control is looked up by name at any depth in the window, and
// must hold the text at the size its layout gives it. Line breaks in a text count towards its
// height, and the folder in dir adds to the length of the two wizard pages that show a path. A
// message that the program gains or that grows longer belongs here too, or its fit goes unchecked.
const Later laterTable[] = {
    {"SQwindow", "message",
     "Welcome to Snapquit!  Snapquit will now place an icon on your task bar (next to your "
     "clock).  If you double-click on it, your computer will shut down.  If you right-click on "
     "it, a pop-up menu will appear.  It is recommended that you have a look at the help file "
     "(right-click on the icon and choose 'Help') for information concerning the use of "
     "Snapquit. All users should take note of the new help feature.  Notice the question mark "
     "button at the top, right of this window.  Click on it, and then an object in this Snapquit "
     "window for an example.  Then, be sure to check out the Configure window.  From the 'Popup "
     "Menu' tab, you can add your own programs to the Snapquit menu."},
    {"SQwindow", "message",
     "Thank you for continuing to use Snapquit!  If you are reading this message, you have most "
     "likely installed your Snapquit Upgrade correctly.  Snapquit will now add the icon to your "
     "task bar.  Right-click on it and check out some of the new features!  But, it is "
     "recommended that you have a look at the help file (right-click on the icon and choose "
     "'Help') for information about new features first.  All users should take note of the new "
     "help feature.  Notice the question mark button at the top, right of this window.  Click "
     "on it, and then an object in this Snapquit window for an example."},
    {"SQwindow", "message",
     "Thanks for your continued support concerning Snapquit!  If you are reading this message, "
     "you have most likely installed your Snapquit Upgrade correctly.  Snapquit will now add the "
     "icon to your task bar.  Right-click on it and check out some of the new features!  But, it "
     "is recommended that you have a look at the help file (right-click on the icon and choose "
     "'Help') for information about new features first.  All users should take note of the new "
     "help feature.  Notice the question mark button at the top, right of this window.  Click "
     "on it, and then an object in this Snapquit window for an example."},
    {"SQwindow", "msg2", "- upgraded from version 3 or 4 to 5.10 -"},
    {"SQwindow", "msg2", "- upgraded from a Beta version to 5.10 -"},
    {"Death", "Message", "Your system will be shut down in..."},
    {"Death", "Message", "Your system will be rebooted in..."},
    {"Death", "Message", "Your system will restart in MS-DOS Mode in..."},
    {"Death", "Message", "You will be logged off in..."},
    {"Death", "Message", "Windows will be restarted in..."},
    {"Death", "TimeUp", "- zero -"},
    {"PopupFrm", "Command1", "&Modify"},
    {"PopupFrm", "PopupOtherFile", "/usr/bin/xterm"},
    {"Wizard", "StepNum", "1."},
    {"Wizard", "StepNum", "4."},
    {"Wizard", "StepNum", "6."},
    {"Wizard", "StepInfo",
     "First, right-click on the desktop (background).  From the popup menu that appears, choose "
     "New and then Shortcut."},
    {"Wizard", "StepInfo",
     QString("Under 'Command line', type the location of your Snapquit file in quotations.  I "
             "believe yours would be:\n\n\"%1/snapquit\"\n(Yes, you DO want to type the "
             "quotation marks)")
         .arg(dir)},
    {"Wizard", "StepInfo",
     "You are now prompted to select a name for the shortcut.  Here, you can type anything.  You "
     "might want to use 'Snapquit' or 'MS-DOS Mode'.  When you're done, press the 'Finish' "
     "button."},
    {"Wizard", "StepInfo",
     "After that window disappears, you will see a new icon on the desktop.  Right-click on it "
     "and choose Properties.  Then, go to the Shortcut tab at the top of the window that "
     "appears."},
    {"Wizard", "StepInfo",
     QString("After 'Target', you should see the same text you typed in earlier.  After the last "
             "quotation mark, type the command line argument you want to use.  If you want to go "
             "to MS-DOS Mode, you would edit the line so it looked like: \n\"%1/snapquit\" /D\n"
             "See the help file for a full list of command line arguments.")
         .arg(dir)},
    {"Wizard", "StepInfo",
     "While you're at this Properties screen, you may change the icon of the shortcut.  To do so, "
     "simply press the 'Change Icon' button.  When you are done, press the 'OK' button."},
};

} // namespace

// The extern declarations in the header give these const spans external linkage; without that
// include they would be private to this file and the tests would not link. A span owns nothing and
// takes its length from the array, so a new row needs no count to be updated. The arrays live as
// long as the program, which keeps the spans valid.
const std::span<const Client> clients = clientTable;
// Positions are relative to the parent named in the row: Info3 at (8, 16) inside PopupFrame at
// (16, 96) lies at (24, 112) in the window. State bits are combined with |, and a missing bit is
// checked as well, so a bold label without Bold fails. Row order matters to the overlap test,
// which names a pair by its earlier row first. Wrapped heights follow a 13 px line: 13 lines make
// 169 for the welcome text, and 8 lines make 104 for StepInfo, which from 16 ends exactly at
// Line1's 120.
const std::span<const Control> controls = controlTable;
// The captions in this table and in the control table are QStrings filled in while the program
// starts up. The order of such initialisation between source files is not fixed, so read them from
// test bodies and not from another file's static initialisers, where they might still be empty.
const std::span<const Later> later = laterTable;

} // namespace layouts
