// The desktop services of a Linux session: processes, the shell's open, the store file, D-Bus
// session managers, Qt message boxes and dialogs; the tray through platform/x11.
#pragma once

#include "platform/platform.h"
#include "platform/session/endprocess.h"

#include <functional>
#include <memory>

namespace sq {

class Notifier;

class LinuxPlatform : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;

    bool notifyIcon(uint32_t message, const NotifyIconData& nid) override;
    void setTrayMenu(QMenu* menu, std::function<void(QAction*)> run) override;
    void setTrayStatus(const QString& status) override;
    bool exitWindows(uint32_t flags, uint32_t reserved) override;
    QString pauseUnavailable(Pause what) override;
    void pause(Pause what, std::function<void(const QString& refusal)> done) override;
    void notify(const QString& summary, const QString& body, std::function<void()> cancel) override;
    void withdrawNotification() override;
    bool keyDown(int virtualKey) override;
    QStringList createLauncher(const QString& name, const QString& icon, const QStringList& args,
                               QString* error) override;
    bool startProgram(const QString& path, const QStringList& args, int show) override;
    QString startFailure() override;
    int shellOpen(const QString& file, const QString& dir, int show) override;
    bool fileExists(const QString& path) override;
    QString currentDir() override;
    bool setCurrentDir(const QString& dir) override;
    QString programDir() override;
    QString hostFileName(const QString& base) override;
    std::optional<QString> getSetting(const QString& app, const QString& section,
                                      const QString& key) override;
    std::optional<SettingValues> getSettings(const QString& app, const QString& section,
                                             const QStringList& keys) override;
    bool saveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value) override;
    bool saveSettings(const QString& app, const QString& section,
                      const SettingValues& values) override;
    QString takeSetAsideStore() override;
    QString storeProblem() override;
    int messageBox(const QString& text, int flags, const QString& title, const QString& helpFile,
                   int context) override;
    std::optional<QString> openFile(const QString& title, const QString& filter, int flags,
                                    const QString& startDir) override;
    bool showHelp(const QString& file, int topic) override;
    double secondsAfterMidnight() override;
    std::pair<int, int> hourMinute() override;
    bool claimSessionIcon() override;
    void releaseSessionIcon() override;
    bool titleBarHelpButton() override;
    QSize screenSize() override;
    void setBusy(bool busy) override;
    void beep() override;
    void setTopmost(QWidget* window, bool topmost) override;
    void restoreWindow(QWidget* window) override;
    QAction* popupMenu(QMenu& menu) override;
    void prepareWindow(QWidget* window) override;
    [[noreturn]] void endProcess() override;

    // Tests put our programs (sqhelp) in a folder of their own; empty: the executable's folder.
    void setProgramDir(const QString& dir) { programDir_ = dir; }

private:
    bool start(const QString& path, const QStringList& args);

    QString programDir_;
    QString startFailure_;
    std::unique_ptr<Notifier> notifier_; // from the first notification on
    bool busy_ = false;
    int iconLock_ = -1; // the session's icon lock while this copy holds it
};

// What the X connection must know when QApplication opens it: call before QApplication.
void PrepareApplication();

} // namespace sq
