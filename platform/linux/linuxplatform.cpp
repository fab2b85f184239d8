// LinuxPlatform: files and folders, our programs, the store, starting programs and the help
// viewer, and the dialogs.
#include "platform/linux/linuxplatform.h"

#include "platform/launch/launcher.h"
#include "platform/launch/processes.h"
#include "platform/launch/shellopen.h"
#include "platform/linux/filedialog.h"
#include "platform/linux/messagebox.h"
#include "platform/linux/windowsystem.h"
#include "platform/session/notifier.h"
#include "platform/store/inistore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sq {

// Made after the application, so the watch sees every input from the first window on.
LinuxPlatform::LinuxPlatform() {
    // Without an application object this call installs nothing; under Wayland HadInput() would
    // then stay false and popupMenu() would return null instead of opening a menu.
    WatchForInput();
}

// Common path of startProgram() and showHelp(). The old failure text goes first and only
// StartDetached() is handed the field, so a path that FindProgram() does not rate Runnable gives
// false with startFailure() empty.
bool LinuxPlatform::start(const QString& path, const QStringList& args) {
    startFailure_.clear();
    const ProgramFile program = FindProgram(path);
    return program.state == ProgramState::Runnable &&
           StartDetached(program.path, args, QString(), &startFailure_);
}

QStringList LinuxPlatform::createLauncher(const QString& name, const QString& icon,
                                          const QStringList& args, QString* error) {
    // hostFileName() returns "snapquit" as it stands here, since it only takes ".exe" off the
    // names it knows.
    const Launcher launcher{name, icon,
                            programDir() + u'/' + hostFileName(QStringLiteral("snapquit")), args};
    const QByteArray text = LauncherEntryText(launcher);
    const QString stem = LauncherStem(name);
    QStringList made;
    // The menu entry comes first and decides the rest: if it cannot be written, the desktop is not
    // tried and the list comes back empty.
    const QString menu = WriteNewEntry(MenuEntryFolder(), stem, text, error);
    if (menu.isEmpty())
        return made;
    made << menu;
    const QString desktop = DesktopFolder();
    // Having no desktop folder is no failure: the list then holds the menu entry alone, and no
    // error is set here.
    if (desktop.isEmpty())
        return made;
    // Same stem and text as in the menu. If this write fails, the menu entry stays and is still
    // returned, so a non-empty list does not mean both were made.
    const QString onDesktop = WriteNewEntry(desktop, stem, text, error);
    if (onDesktop.isEmpty())
        return made;
    MarkTrusted(onDesktop);
    made << onDesktop;
    return made;
}

bool LinuxPlatform::startProgram(const QString& path, const QStringList& args, int /*show*/) {
    // The show command has no portable meaning for another X client; the window manager
    // places the new program's window.
    return start(path, args);
}

QString LinuxPlatform::startFailure() {
    return startFailure_;
}

int LinuxPlatform::shellOpen(const QString& file, const QString& dir, int /*show*/) {
    return ShellOpen(file, dir);
}

bool LinuxPlatform::fileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString LinuxPlatform::currentDir() {
    return QDir::currentPath();
}

// The current folder belongs to the whole process, so relative paths used afterwards resolve
// against dir.
bool LinuxPlatform::setCurrentDir(const QString& dir) {
    return !dir.isEmpty() && QDir::setCurrent(dir);
}

QString LinuxPlatform::programDir() {
    return programDir_.isEmpty() ? QCoreApplication::applicationDirPath() : programDir_;
}

// "SNAPQUIT.EXE" and "snapquit.exe" both give "snapquit"; a name without that suffix, or another
// file such as "sqhd.hlp", comes back unchanged.
QString LinuxPlatform::hostFileName(const QString& base) {
    static const QStringList ours{QStringLiteral("snapquit"), QStringLiteral("sq5dll"),
                                  QStringLiteral("sqhelp")};
    for (const QString& name : ours)
        if (base.compare(name + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0)
            return name;
    return base;
}

std::optional<QString> LinuxPlatform::getSetting(const QString& app, const QString& section,
                                                 const QString& key) {
    return StoreRead(app, section, key);
}

std::optional<SettingValues> LinuxPlatform::getSettings(const QString& app, const QString& section,
                                                        const QStringList& keys) {
    return StoreReadAll(app, section, keys);
}

bool LinuxPlatform::saveSetting(const QString& app, const QString& section, const QString& key,
                                const QString& value) {
    return StoreWrite(app, section, key, value);
}

bool LinuxPlatform::saveSettings(const QString& app, const QString& section,
                                 const SettingValues& values) {
    return StoreWriteAll(app, section, values);
}

QString LinuxPlatform::takeSetAsideStore() {
    return TakeSetAsideStore();
}

QString LinuxPlatform::storeProblem() {
    return StoreError();
}

int LinuxPlatform::messageBox(const QString& text, int flags, const QString& title,
                              const QString& helpFile, int context) {
    std::function<void()> help;
    // Without a help file the function stays empty, and the box gets neither Help button nor F1.
    // MB::Help plays no part, as LayoutForFlags() masks off 0x4000. The box's handlers refer to
    // this object, which outlives the modal call.
    if (!helpFile.isEmpty())
        help = [this, helpFile, context] { showHelp(helpFile, context); };
    return ShowMessageBox(text, flags, title, !helpFile.isEmpty(), help);
}

std::optional<QString> LinuxPlatform::openFile(const QString& title, const QString& filter,
                                               int flags, const QString& startDir) {
    return ShowOpenFileDialog(title, filter, flags, startDir);
}

bool LinuxPlatform::showHelp(const QString& file, int topic) {
    QStringList args;
    // Topic 7 gives the arguments "-n", "7", file; topic 0 gives file alone.
    if (topic != 0)
        args << QStringLiteral("-n") << QString::number(topic);
    args << file;
    return start(programDir() + QStringLiteral("/sqhelp"), args);
}

} // namespace sq
