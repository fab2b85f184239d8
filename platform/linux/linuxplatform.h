// The desktop services of a Linux session: processes, the shell's open, the store file, D-Bus
// session managers, Qt message boxes and dialogs; the tray through platform/x11.
#pragma once

#include "platform/platform.h"

namespace sq {

class LinuxPlatform : public Platform {
public:
    bool notifyIcon(uint32_t message, const NotifyIconData& nid) override;
    bool exitWindows(uint32_t flags, uint32_t reserved) override;
    bool keyDown(int virtualKey) override;
    bool startProgram(const QString& path, const QStringList& args, int show) override;
    int shellOpen(const QString& file, const QString& dir, int show) override;
    bool fileExists(const QString& path) override;
    QString currentDir() override;
    bool setCurrentDir(const QString& dir) override;
    QString programDir() override;
    QString hostFileName(const QString& base) override;
    std::optional<QString> getSetting(const QString& app, const QString& section,
                                      const QString& key) override;
    bool saveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value) override;
    int messageBox(const QString& text, int flags, const QString& title, const QString& helpFile,
                   int context) override;
    std::optional<QString> openFile(const QString& title, const QString& filter, int flags,
                                    const QString& startDir) override;
    bool showHelp(const QString& file, int topic) override;
    double secondsAfterMidnight() override;
    std::pair<int, int> hourMinute() override;
    QSize screenSize() override;
    void setBusy(bool busy) override;
    void beep() override;
    void setTopmost(QWidget* window, bool topmost) override;
    [[noreturn]] void endProcess() override;
};

} // namespace sq
