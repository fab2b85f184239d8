// A desktop for tests: records every call in order, answers message boxes and file dialogs from
// a script, and has a clock and a Shift key the test sets. The store and files are real.
#pragma once

#include "platform/platform.h"

#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace sq {

// Thrown by endProcess; only the test catches it.
struct ProgramEnded {};

class TestPlatform : public Platform {
public:
    struct Call {
        QString name;
        QStringList args;
    };

    // Makes itself the platform in force, with a fresh program folder and store folder.
    TestPlatform();
    ~TestPlatform() override;

    // What happened, in order.
    std::vector<Call> calls;
    std::vector<Call> named(const QString& name) const;
    // Index of the first call named name at or after from; -1 if none.
    int indexOf(const QString& name, int from = 0) const;
    // The texts of the message boxes shown, in order.
    QStringList boxTexts() const;

    // Answers for the next message boxes, in order; when none is left, OK boxes answer OK and
    // Yes/No boxes answer No.
    std::deque<int> answers;
    // Answers for the next open-file dialogs; when none is left the dialog is cancelled.
    std::deque<std::optional<QString>> files;

    bool shift = false;
    double clock = 12 * 3600.0; // seconds after midnight
    // Programs whose start fails although the file exists (by absolute path), and the
    // system's reason startFailure then gives.
    std::vector<QString> failingStarts;
    QString failingReason = QStringLiteral("chdir: Permission denied");
    // shellOpen's answer; default: 42 when the file exists, else 2.
    std::function<int(const QString& file)> shellAnswer;
    bool logoffAnswer = true;
    // pauseUnavailable's answer for each command (none: ""), and pause's refusal ("": accepted).
    std::map<Pause, QString> pauseUnavailableAnswer;
    QString pauseRefusal;
    // createLauncher's answer: the files it says it made, or (when empty) this error.
    QStringList launcherFiles{"/home/user/.local/share/applications/snapquit-launcher.desktop"};
    QString launcherError;
    // The notification shown ("" summary: none), and what its Cancel action does.
    QString notificationSummary;
    QString notificationBody;
    std::function<void()> notificationCancel;
    // The store refuses every write, as a read-only one would.
    bool refuseWrites = false;
    bool helpAnswer = true;
    // The caption of the entry the next popup menus choose; empty: they close without a choice.
    QString menuChoice;
    QSize screen{1280, 800};
    // Another copy already has its icon in this session; whether this copy holds the claim.
    bool otherCopyHasIcon = false;
    bool holdsSessionIcon = false;
    bool claimHeldAtLastStart = false; // holdsSessionIcon when startProgram was last called
    // The window manager draws "?" in the title bar (the design); false: windows add their own.
    bool helpInTitleBar = true;

    // Where "the executable" lives, and the user's config folder (XDG_CONFIG_HOME).
    QString programFolder() const { return program_.path(); }
    QString configFolder() const { return config_.path(); }
    // The store file of the program.
    QString storeFile() const;

    // The tray as the test sees it.
    bool iconShown = false;
    uint32_t shownIcon = 0;
    QString shownTip;
    QString trayStatus; // the line beside the tip, for hosts that show one
    // The menu offered to tray hosts that draw it (null: none), and what choosing an entry does.
    // Kept apart from calls: it is state, set again on every load and save.
    QMenu* trayMenu = nullptr;
    std::function<void(QAction*)> trayMenuRun;
    int busyDepth = 0;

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

private:
    void record(const QString& name, QStringList args);
    QTemporaryDir program_;
    QTemporaryDir config_;
    QByteArray oldConfigHome_;
    QString currentDir_;
    QString lastStartFailure_;
};

// Writes an executable stub into folder that records its arguments, one per line, into
// folder/<name>.args; returns its path.
QString WriteRecordingStub(const QString& folder, const QString& name);

} // namespace sq
