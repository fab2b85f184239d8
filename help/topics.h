// Topic numbers of the help file sqhd.hlp that the program asks for. Each is an anchor
// (<a name="18">) right before a heading in the file; the help tests hold the file and the
// helpContext properties of the layouts to this list.
#pragma once

#include <algorithm>
#include <array>

namespace sq::help {

// About window: "Legal Info".
inline constexpr int kLegal = 16;
// Both message boxes of every error report (F1, Help button).
inline constexpr int kErrors = 18;
// Welcome and upgrade window, every control.
inline constexpr int kWelcome = 500;

// Configure window (Form3), one topic per control or group of controls.
inline constexpr int kTaskIconFr = 901;  // taskiconfr: the tray icon's colour or custom picture
inline constexpr int kWin95Fr = 902;     // win95fr: the folder frame on the How To tab
inline constexpr int kDrive = 903;       // Drive
inline constexpr int kDir = 904;         // Dir
inline constexpr int kSaveButt = 905;    // savebutt
inline constexpr int kCancButt = 906;    // cancbutt
inline constexpr int kRsetButt = 907;    // rsetbutt
inline constexpr int kHelpButt = 908;    // helpbutt
inline constexpr int kBooks = 909;       // book1, book2
inline constexpr int kGestures = 910;    // l1combo, l2combo, r1combo, r2combo
inline constexpr int kHelpChk = 911;     // HelpChk
inline constexpr int kPopupL = 912;      // PopupL
inline constexpr int kAdd = 913;         // Add
inline constexpr int kModify = 914;      // Modify
inline constexpr int kRemove = 915;      // Remove
inline constexpr int kMoveDnBt = 916;    // MoveDnBt
inline constexpr int kMoveUpBt = 917;    // MoveUpBt
inline constexpr int kCreateButt = 918;  // createbutt
inline constexpr int kPromptOnSD = 919;  // PromptOnSD
inline constexpr int kSplashShut = 920;  // SplashShut
inline constexpr int kMsDosFile = 921;   // msdosfile, MSDOSname
inline constexpr int kMsDosBrowse = 922; // MSDOSbrowse
inline constexpr int kSSFile = 923;      // SSfile, SSname
inline constexpr int kSSSet = 924;       // SSset
inline constexpr int kSSBrowse = 925;    // SSbrowse

// Popup-entry editor (PopupFrm).
inline constexpr int kPopupName = 950;      // Info1, PopupName
inline constexpr int kPopupTask = 951;      // Info2, PopupTask
inline constexpr int kPopupOtherFile = 952; // Info3, PopupOtherFile
inline constexpr int kPopupBrowse = 953;    // PopupBrowse
inline constexpr int kPopupCreate = 954;    // Command1: "C&reate" / "&Modify"
inline constexpr int kPopupCancel = 955;    // Command2: "&Cancel"

// Timed tab of the Configure window.
inline constexpr int kTimeEnabled = 960;  // TimeEnabled
inline constexpr int kTimePrompt = 961;   // TimePrompt
inline constexpr int kTimeSettings = 962; // TimeFrame, TimeCombo, Hr, Min, TimeLabel1 to 3

// Every topic above, ascending.
inline constexpr std::array kTopics = {kLegal,
                                       kErrors,
                                       kWelcome,
                                       kTaskIconFr,
                                       kWin95Fr,
                                       kDrive,
                                       kDir,
                                       kSaveButt,
                                       kCancButt,
                                       kRsetButt,
                                       kHelpButt,
                                       kBooks,
                                       kGestures,
                                       kHelpChk,
                                       kPopupL,
                                       kAdd,
                                       kModify,
                                       kRemove,
                                       kMoveDnBt,
                                       kMoveUpBt,
                                       kCreateButt,
                                       kPromptOnSD,
                                       kSplashShut,
                                       kMsDosFile,
                                       kMsDosBrowse,
                                       kSSFile,
                                       kSSSet,
                                       kSSBrowse,
                                       kPopupName,
                                       kPopupTask,
                                       kPopupOtherFile,
                                       kPopupBrowse,
                                       kPopupCreate,
                                       kPopupCancel,
                                       kTimeEnabled,
                                       kTimePrompt,
                                       kTimeSettings};

constexpr bool IsTopic(int topic) {
    return std::find(kTopics.begin(), kTopics.end(), topic) != kTopics.end();
}

static_assert(std::is_sorted(kTopics.begin(), kTopics.end()));
static_assert(kTopics.size() == 3 + 25 + 6 + 3);

} // namespace sq::help
