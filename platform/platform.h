// The services the program needs from a desktop. The rest of the program reaches the desktop only
// through this interface, so every behaviour can be driven by a test platform without one.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace sq {

// Keys and values, in the order they are handed over.
using SettingValues = std::vector<std::pair<QString, QString>>;

// Show commands handed to started programs.
namespace Show {
constexpr int Hide = 0;
constexpr int Normal = 1;    // shown normally, with the focus
constexpr int Minimized = 2; // minimized, with the focus
constexpr int Current = 5;   // shown in its current size and position
} // namespace Show

// Message-box flags: buttons + icon + default button, added together.
namespace MB {
constexpr int Ok = 0;
constexpr int OkCancel = 1;
constexpr int YesNo = 4;
constexpr int IconCritical = 16;
constexpr int IconQuestion = 32;
constexpr int IconExclamation = 48;
constexpr int IconInformation = 64;
constexpr int DefButton2 = 256;
constexpr int Help = 0x4000;                                // adds a Help button
constexpr int Question = YesNo + IconQuestion + DefButton2; // 292
} // namespace MB

// Message-box answers.
namespace Answer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace Answer

// Notify-icon operations and record flags.
namespace NIM {
constexpr uint32_t Add = 0;
constexpr uint32_t Modify = 1;
constexpr uint32_t Delete = 2;
} // namespace NIM
namespace NIF {
constexpr uint32_t Message = 1;
constexpr uint32_t Icon = 2;
constexpr uint32_t Tip = 4;
} // namespace NIF

// Mouse messages carried by tray notifications.
namespace WM {
constexpr uint32_t MouseMove = 0x200;
constexpr uint32_t LButtonDown = 0x201;
constexpr uint32_t LButtonUp = 0x202;
constexpr uint32_t LButtonDblClk = 0x203;
constexpr uint32_t RButtonDown = 0x204;
constexpr uint32_t RButtonUp = 0x205;
constexpr uint32_t RButtonDblClk = 0x206;
constexpr uint32_t MButtonDown = 0x207;
constexpr uint32_t MButtonUp = 0x208;
constexpr uint32_t MButtonDblClk = 0x209;
} // namespace WM

// Shell "open" answers; 32 and above mean success.
namespace SE {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int NoAssociation = 31;
constexpr int Ok = 42;
} // namespace SE

// Beside shutting down: the system sleeps, or the screen locks, and the program stays.
enum class Pause { Suspend, Hibernate, Lock };

constexpr int VK_SHIFT = 16;
constexpr uint32_t EWX_LOGOFF = 0;

// The classic 88-byte notify-icon record. hWnd and hIcon are handles from the handle table
// (platform/handles.h), not pointers.
struct NotifyIconData {
    uint32_t cbSize = 0;
    uint32_t hWnd = 0;
    uint32_t uID = 0;
    uint32_t uFlags = 0;
    uint32_t uCallbackMessage = 0;
    uint32_t hIcon = 0;
    char szTip[64] = {};
};
static_assert(sizeof(NotifyIconData) == 88, "the tray record keeps its classic size");

// Copies text into szTip, cut to fit and NUL-terminated.
void SetTip(NotifyIconData& nid, const QString& tip);
QString TipOf(const NotifyIconData& nid);

class Platform {
public:
    virtual ~Platform() = default;

    // Tray icon: add, modify or remove the icon the record describes. Notifications go to the
    // window handle in the record, as (uCallbackMessage, uID, mouse message).
    virtual bool notifyIcon(uint32_t message, const NotifyIconData& nid) = 0;
    // The popup menu for tray hosts that draw an icon's menu themselves, and what choosing one
    // of its entries does. nullptr: no menu is offered, so the host passes the right click on
    // as a notification.
    virtual void setTrayMenu(QMenu* menu, std::function<void(QAction*)> run) = 0;
    // A line the tray host may show beside the icon's tip where it can (the armed command);
    // "" for none. The tip stays as the record gives it.
    virtual void setTrayStatus(const QString& status) = 0;

    // Log the user off. A refusal is returned, never turned into another action.
    virtual bool exitWindows(uint32_t flags, uint32_t reserved) = 0;
    // Why the system cannot do it here, in plain words (it is not available, or the user may
    // not); "" when it can, or cannot tell before trying.
    virtual QString pauseUnavailable(Pause what) = 0;
    // Asks the system for it without waiting for the answer: done is called once, later from the
    // event loop (or within the call), with "" when the request was accepted, else why not, in
    // plain words.
    virtual void pause(Pause what, std::function<void(const QString& refusal)> done) = 0;
    // Our desktop notification, replacing the one shown before; cancel runs when the user picks
    // its "Cancel" action. Where no notification server runs nothing is shown.
    virtual void notify(const QString& summary, const QString& body,
                        std::function<void()> cancel) = 0;
    virtual void withdrawNotification() = 0;
    // True while the key is held down.
    virtual bool keyDown(int virtualKey) = 0;

    // Makes a launcher of our program with args (a desktop entry named and iconed as given) in
    // the desktop's menu and, where the desktop has a folder, there too; never over a file that
    // is there. The files made; on a failure *error says why (files made before stay).
    virtual QStringList createLauncher(const QString& name, const QString& icon,
                                       const QStringList& args, QString* error) = 0;
    // Starts path with args as its argv (no shell). False when it could not be started.
    virtual bool startProgram(const QString& path, const QStringList& args, int show) = 0;
    // Why the last startProgram or showHelp that found its program could not start it, in the
    // system's words; empty when it started or when no runnable file was there.
    virtual QString startFailure() = 0;
    // The shell's "open": runs a program, opens a document in its application or starts a
    // .desktop file. Answers below 32 are failures (SE::).
    virtual int shellOpen(const QString& file, const QString& dir, int show) = 0;
    virtual bool fileExists(const QString& path) = 0;
    virtual QString currentDir() = 0;
    virtual bool setCurrentDir(const QString& dir) = 0;
    // Folder that holds the running executable, without a final separator.
    virtual QString programDir() = 0;
    // Host file name of one of our programs inside programDir(): "snapquit", "sq5dll", "sqhd.hlp".
    virtual QString hostFileName(const QString& base) = 0;

    // Settings store. nullopt: the store could not be read; a missing key reads as "".
    virtual std::optional<QString> getSetting(const QString& app, const QString& section,
                                              const QString& key) = 0;
    // Every key from one reading of the store, in the order asked; nullopt as above.
    virtual std::optional<SettingValues> getSettings(const QString& app, const QString& section,
                                                     const QStringList& keys) = 0;
    virtual bool saveSetting(const QString& app, const QString& section, const QString& key,
                             const QString& value) = 0;
    // Every pair in one write: the store holds all of them afterwards or, on false, none.
    virtual bool saveSettings(const QString& app, const QString& section,
                              const SettingValues& values) = 0;
    // Where the last save moved a store file it could not understand (kept whole, a new one
    // started in its place); "" when it moved none. Asking forgets it.
    virtual QString takeSetAsideStore() = 0;
    // The file and the system's reason ("<file>: <reason>") of the last read or save of the
    // store that failed; "" when the last one did not.
    virtual QString storeProblem() = 0;

    // Modal message box; flags and answer as MB:: and Answer::. F1 and the Help button show
    // the help file at context without closing the box.
    virtual int messageBox(const QString& text, int flags, const QString& title,
                           const QString& helpFile, int context) = 0;
    // Open-file dialog; filter as "Name|*.a;*.b|All Files (*.*)|*.*". nullopt when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QString& filter, int flags,
                                            const QString& startDir) = 0;
    // Starts the help viewer on file, at topic (0: the whole file). False if it cannot start.
    virtual bool showHelp(const QString& file, int topic) = 0;

    // Local clock.
    virtual double secondsAfterMidnight() = 0;
    virtual std::pair<int, int> hourMinute() = 0;

    // One icon per session (the same user on the same display): true when no other copy of the
    // program holds the session's icon, and this copy holds it from then on, until
    // releaseSessionIcon or its end. Where the session cannot be told, true.
    virtual bool claimSessionIcon() = 0;
    virtual void releaseSessionIcon() = 0;
    // True when the window manager draws the title bar's context-help ("?") button for windows
    // that ask for one; where it does not, those windows carry a button of their own.
    virtual bool titleBarHelpButton() = 0;

    virtual QSize screenSize() = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void beep() = 0;
    // Keeps window above the others where the window system lets a program ask for that.
    virtual void setTopmost(QWidget* window, bool topmost) = 0;
    // Forgets a minimize that the desktop still keeps for a hidden window (one minimized once
    // and restored by the window manager), so that its next showing is a normal one.
    virtual void restoreWindow(QWidget* window) = 0;
    // Opens menu as a popup at the pointer, its left edge there, and waits for it to close.
    // The chosen entry, or null: closed without a choice, or no popup can be shown here.
    virtual QAction* popupMenu(QMenu& menu) = 0;
    // Makes window's part on the window system ahead of its first showing where it may be made
    // early (X11), so that showing it later costs less; nothing where it may not.
    virtual void prepareWindow(QWidget* window) = 0;

    // Ends the process at once: no closing handlers, nothing stored.
    [[noreturn]] virtual void endProcess() = 0;
};

// The platform in force for the run (set once by main, or by a test).
Platform& platform();
void setPlatform(Platform* p);

} // namespace sq
