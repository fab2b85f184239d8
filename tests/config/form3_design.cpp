#include "tests/config/form3_design.h"

namespace sq::design {

namespace {

using K = Kind;

// Places in twips as designed. Controls on a page are placed relative to the whole tab control,
// tab strip included, as the design measured them. Where the design's number follows in brackets,
// the control was made wider or moved because its caption at 8-point DejaVu Sans needed it.
// Controls designed 240 twips into a frame sit at 285 (16 -> 19 pixels): today's styles draw a
// frame's line below its title, where the design had it through the title's middle.
const Row kRows[] = {
    // The window
    {"savebutt", K::Button, "Form3", -1, 120, 4320, 1215, 375, "&Save", Default},
    {"cancbutt", K::Button, "Form3", -1, 1320, 4320, 1215, 375, "&Cancel", Shown},
    {"rsetbutt", K::Button, "Form3", -1, 3480, 4320, 1695, 375, "&Reset to Default", Shown},
    {"helpbutt", K::Button, "Form3", -1, 5160, 4320, 1695, 375, "&Help", Shown},

    // H&ow To
    {"info1", K::WrapLabel, "SqTab", 0, 1080, 600, 5295, 1575,
     "This window allows you to configure Snapquit.  Advanced users may want to check out the "
     "other tabs (above) for nonessential features.  To use Snapquit's most basic features, "
     "however, it is necessary for you to select the directory in which Windows 95 resides "
     "(below).  Snapquit’s help feature is available if you need help or more information about "
     "any configuration option.  To use this feature, press the question mark button at the top, "
     "right corner of this window and then click any object.",
     Shown},
    {"book2", K::Picture, "SqTab", 0, 360, 1200, 480, 480, ":/icons/book_closed.svg", Shown},
    {"book1", K::Picture, "SqTab", 0, 360, 1200, 480, 480, ":/icons/book_open.svg", Hidden},
    {"win95fr", K::Frame, "SqTab", 0, 240, 2220, 6255, 1575, "&Windows 95 Directory", Shown},
    {"sqwin", K::WrapLabel, "win95fr", -1, 120, 360, 2895, 495, "[working]", Shown},
    {"Drive", K::Combo, "win95fr", -1, 120, 960, 2535, 315, nullptr, Shown},
    // One pixel lower (285): on a screen scaled by 1.25 its frame's top and bottom lines then
    // fall on device pixels and show.
    {"Dir", K::List, "win95fr", -1, 3120, 300, 3015, 1155, nullptr, Shown},

    // &Task Bar Icon
    {"ifdausr", K::Label, "SqTab", 1, 360, 480, 2175, 255, "If the user...", Shown},
    {"clks1l", K::Label, "SqTab", 1, 600, 780, 3390, 255, // wider (3375) for the caption
     "....clicks once with the left button, then...", Shown},
    {"clks2l", K::Label, "SqTab", 1, 600, 1140, 3510, 255, // wider (3375)
     "...double-clicks with the left button, then...", Shown},
    {"clks1r", K::Label, "SqTab", 1, 600, 1500, 3465, 255, // wider (3375)
     "...clicks once with the right button, then...", Shown},
    {"clks2r", K::Label, "SqTab", 1, 600, 1860, 3630, 255, // wider (3375)
     "...double-clicks with the right button, then...", Shown},
    // The gesture lists: right of the wider captions (3960) and wide enough for "display popup
    // menu" (1815).
    {"l1combo", K::Combo, "SqTab", 1, 4290, 660, 2115, 315, nullptr, Shown},
    {"l2combo", K::Combo, "SqTab", 1, 4290, 1020, 2115, 315, nullptr, Shown},
    {"r1combo", K::Combo, "SqTab", 1, 4290, 1380, 2115, 315, nullptr, Shown},
    {"r2combo", K::Combo, "SqTab", 1, 4290, 1740, 2115, 315, nullptr, Shown},
    {"taskiconfr", K::Frame, "SqTab", 1, 240, 2520, 6255, 1215, "T&ask Bar Icon", Shown},
    {"graypic", K::Picture, "taskiconfr", -1, 360, 285, 480, 480, ":/icons/gray32.svg", Shown},
    {"redpic", K::Picture, "taskiconfr", -1, 1440, 285, 480, 480, ":/icons/red32.svg", Shown},
    {"bluepic", K::Picture, "taskiconfr", -1, 2520, 285, 480, 480, ":/icons/blue32.svg", Shown},
    {"cyanpic", K::Picture, "taskiconfr", -1, 3600, 285, 480, 480, ":/icons/cyan32.svg", Shown},
    {"gray", K::Radio, "taskiconfr", -1, 360, 840, 735, 255, "Gray", Shown},
    {"red", K::Radio, "taskiconfr", -1, 1440, 840, 735, 255, "Red", Checked},
    {"blue", K::Radio, "taskiconfr", -1, 2520, 840, 735, 255, "Blue", Shown},
    {"cyan", K::Radio, "taskiconfr", -1, 3600, 840, 735, 255, "Cyan", Shown},
    {"cust", K::Radio, "taskiconfr", -1, 5040, 840, 945, 255, "Custom", Shown}, // wider (855)
    {"nocustpic", K::Picture, "taskiconfr", -1, 5040, 285, 480, 480, ":/icons/nocustom.svg", Shown},
    {"custpic", K::Picture, "taskiconfr", -1, 5040, 285, 480, 480, "", Hidden},

    // &Popup Menu
    {"pic_jester", K::Picture, "SqTab", 2, 120, 780, 480, 480, ":/icons/jester.svg", Shown},
    {"Info2", K::WrapLabel, "SqTab", 2, 720, 780, 5775, 735,
     "This feature allows you to customize the popup menu that appears off of the task bar "
     "icon.  The help button at the top, right corner of this window is especially useful here.",
     Shown},
    {"HelpChk", K::Check, "SqTab", 2, 2040, 1560, 2535, 375, "Show 'Help' item", Checked},
    // One pixel shorter (1425), for its bottom line at 1.25 as Dir.
    {"PopupL", K::List, "SqTab", 2, 2040, 1920, 2415, 1410, nullptr, Shown},
    {"Commands", K::List, "SqTab", 2, 360, 1920, 255, 1425, nullptr, Hidden | Disabled},
    {"Add", K::Button, "SqTab", 2, 4920, 2100, 855, 375, "Add", Shown},
    {"Modify", K::Button, "SqTab", 2, 4920, 2580, 855, 375, "Modify", Shown},
    {"Remove", K::Button, "SqTab", 2, 4920, 3060, 855, 375, "Remove", Shown},
    {"MoveUpBt", K::Button, "SqTab", 2, 600, 2580, 1095, 375, "Move Up", Shown},
    {"MoveDnBt", K::Button, "SqTab", 2, 600, 3060, 1095, 375, "Move Down", Shown},

    // &Desktop Icon
    {"pic_signpost", K::Picture, "SqTab", 3, 240, 780, 480, 480, ":/icons/signpost.svg", Shown},
    {"Info3", K::WrapLabel, "SqTab", 3, 960, 780, 5295, 1095,
     "This feature allows you to create icons, or shortcuts, on your desktop that will have "
     "Snapquit run the specific task you predefine.  Press the button below to start the "
     "Shorcut Wizard.  The Shortcut Wizard will step you through the process of creating a "
     "Snapquit shortcut on your desktop.",
     Shown},
    // A line from 360, 2100 to 6480, 2100, two pixels of etching.
    {"Line1", K::Line, "SqTab", 3, 360, 2100, 6120, 30, nullptr, Shown},
    {"createbutt", K::Button, "SqTab", 3, 2160, 2760, 2535, 615, "Start Shortcut &Wizard", Shown},

    // T&imed
    {"pic_wristwatch", K::Picture, "SqTab", 4, 240, 720, 480, 480, ":/icons/watch32.svg", Shown},
    // Taller (735): four lines at 8 points, and no width on the page makes it three.
    {"Label2", K::WrapLabel, "SqTab", 4, 840, 720, 5655, 780,
     "Use this feature to set Snapquit to carry out a command at a specified time.  This is for "
     "one-time use, and will be reset after the command is carried out.  For information about "
     "using Snapquit for scheduled commands, see the Help file.",
     Shown},
    {"TimeEnabled", K::Check, "SqTab", 4, 840, 1680, 3015, 255, "Enable Timed Commands", Shown},
    // Wider (4815) to hold the wider TimeLabel2.
    {"TimeFrame", K::Frame, "SqTab", 4, 840, 2040, 5040, 1575, "Timed &Command Settings", Disabled},
    {"TimeLabel1", K::Label, "TimeFrame", -1, 360, 360, 1695, 255, "Carry out this event:", Shown},
    // Wider (1815) for "restart in MS-DOS" whole.
    {"TimeCombo", K::Combo, "TimeFrame", -1, 360, 600, 2010, 315, nullptr, Disabled},
    {"TimeLabel2", K::Label, "TimeFrame", -1, 2520, 360, 2445, 255, // wider (2175)
     "At this time: (in military time)", Shown},
    {"Hr", K::Edit, "TimeFrame", -1, 2520, 600, 375, 285, "12", Disabled},
    {"TimeLabel3", K::Label, "TimeFrame", -1, 3000, 600, 135, 255, ":", Shown},
    {"Min", K::Edit, "TimeFrame", -1, 3120, 600, 375, 285, "00", Disabled},
    {"TimePrompt", K::Check, "TimeFrame", -1, 360, 1080, 1935, 255, "Prompt User", Disabled},

    // Ad&vanced
    {"Info4", K::WrapLabel, "SqTab", 5, 360, 600, 6015, 615,
     "Use this area to define advanced settings.  You don't have to change any of these "
     "settings, as the defaults will be acceptable for most users.",
     Shown},
    // The two check boxes are wider (1695) for their captions, so their frame is too (2535), and
    // the MS-DOS frame moves right (3000) and narrows (3495) to keep its right edge; its text box
    // narrows (1695) and its button moves left (2520) to stay inside.
    {"SplashFr", K::Frame, "SqTab", 5, 240, 1080, 2910, 1095, "&On Shutdown...", Shown},
    {"pic_hourglass", K::Picture, "SplashFr", -1, 120, 360, 480, 480, ":/icons/waitmessage.svg",
     Shown},
    {"PromptOnSD", K::Check, "SplashFr", -1, 720, 240, 1815, 375, "Prompt to Confirm", Shown},
    {"SplashShut", K::Check, "SplashFr", -1, 720, 600, 2130, 375, "Display Splash Screen", Checked},
    {"Frame2", K::Frame, "SqTab", 5, 3270, 1080, 3225, 1095, "&MS-DOS Mode Shortcut", Shown},
    {"pic_msdos", K::Picture, "Frame2", -1, 120, 360, 480, 480, ":/icons/msdos.svg", Shown},
    {"MSDOSname", K::Label, "Frame2", -1, 720, 360, 1695, 255, "Filename:", Shown},
    {"msdosfile", K::Edit, "Frame2", -1, 720, 600, 1425, 285, "Exit To Dos.pif", Shown},
    {"MSDOSbrowse", K::Button, "Frame2", -1, 2250, 480, 855, 375, "Browse", Shown},
    {"Frame1", K::Frame, "SqTab", 5, 240, 2280, 6255, 1575, "S&napquit Screen Saver", Shown},
    {"pic_screensaver", K::Picture, "Frame1", -1, 240, 285, 480, 480, ":/icons/screensaver.svg",
     Shown},
    {"Info5", K::WrapLabel, "Frame1", -1, 840, 285, 5175, 495,
     "In order to have Snapquit start a screen saver, you must select the file of that screen "
     "saver below.",
     Shown},
    {"SSname", K::Label, "Frame1", -1, 720, 840, 3255, 255, "Snapquit Screen Saver:", Shown},
    // "Settings..." wider (855) and further left (4440), room around its caption; the text box
    // narrower (3615) to leave it; Browse one pixel right (5280) to stay joined to it.
    {"SSfile", K::Edit, "Frame1", -1, 720, 1080, 3405, 285, "", Shown},
    {"SSset", K::Button, "Frame1", -1, 4230, 960, 1080, 375, "Settings...", Shown},
    {"SSbrowse", K::Button, "Frame1", -1, 5295, 960, 855, 375, "Browse", Shown},
};

} // namespace

std::span<const Row> Rows() {
    return kRows;
}

} // namespace sq::design
