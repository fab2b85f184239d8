#include "companion/desktop.h"

#include "companion/actions.h"
#include "platform/launch/processes.h"
#include "platform/linux/messagebox.h"
#include "platform/platform.h"
#include "platform/session/busprobe.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

namespace sq {

namespace {

constexpr int kErrorHelpTopic = 18;
const QString kTitle = QStringLiteral("Snapquit");

QByteArray platformList() {
    QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty()) {
        // Only the kinds of display the environment names: a plugin tried without one would
        // print its own complaint beside the refusal.
        const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        const bool waylandFirst = wayland && qgetenv("XDG_SESSION_TYPE") == "wayland";
        QByteArrayList kinds;
        if (waylandFirst)
            kinds << "wayland";
        if (x11)
            kinds << "xcb";
        if (wayland && !waylandFirst)
            kinds << "wayland";
        chosen = kinds.join(';');
    }
    // A display that does not open falls through to a platform without a screen, where Qt
    // would otherwise end the process before the refusal is printed.
    return chosen + ";minimal";
}

bool screenless(const QString& platform) {
    return platform.contains(QStringLiteral("minimal")) ||
           platform.contains(QStringLiteral("offscreen"));
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString ownFolder() {
    return QCoreApplication::applicationDirPath();
}

void showHelp() {
    const QString folder = ownFolder();
    const ProgramFile viewer = FindProgram(folder + QStringLiteral("/sqhelp"));
    if (viewer.state == ProgramState::Runnable)
        StartDetached(viewer.path,
                      {QStringLiteral("-n"), QString::number(kErrorHelpTopic),
                       folder + QStringLiteral("/sqhd.hlp")},
                      QString());
}

// *why: the system's reason, when the file was there but did not start.
bool startSnapquitIn(const QString& folder, QString* why) {
    if (!QDir::isAbsolutePath(folder))
        return false;
    const ProgramFile program = FindProgram(folder + QStringLiteral("/snapquit"));
    return program.state == ProgramState::Runnable &&
           StartDetached(program.path, {}, QString(), why);
}

QString storedProgramFolder() {
    const QSettings store(CompanionStorePath(), QSettings::IniFormat);
    return store.value(QStringLiteral("Configuration/sqpathstr")).toString();
}

} // namespace

CompanionApplication CreateCompanionApplication(char* argv0) {
    static char* argv[] = {argv0, nullptr};
    static int argc = 1;
    CompanionApplication result;
    const bool named =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QByteArray platforms = platformList();
    if (!named || screenless(QString::fromLatin1(platforms.first(platforms.lastIndexOf(';'))))) {
        result.app = std::make_unique<QCoreApplication>(argc, argv);
        return result;
    }
    // Given on the command line, not in the environment, so the programs started from here
    // (sqhelp, snapquit) choose their own platform.
    static QByteArray list = platforms;
    static char option[] = "-platform";
    static char* guiArgv[] = {argv0, option, list.data(), nullptr};
    static int guiArgc = 3;
    // The box must not wait for ever on a session bus that never answers (Qt's accessibility
    // bridge connects to it as the application starts).
    KeepOffSilentSessionBus();
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    result.app = std::make_unique<QApplication>(guiArgc, guiArgv);
    qInstallMessageHandler(previous);
    result.desktop = !screenless(QGuiApplication::platformName());
    return result;
}

void ShowRefusalAndReturn(const QString& text, QTextStream& err) {
    ShowMessageBox(text, MB::IconExclamation, kTitle, true, showHelp);
    const QString folder = ownFolder();
    QString why;
    if (startSnapquitIn(folder, &why) || startSnapquitIn(storedProgramFolder(), &why))
        return;
    const QString missing = QDir::toNativeSeparators(folder + QStringLiteral("/snapquit"));
    err << "sq5dll: could not start " << missing << " again" << (why.isEmpty() ? "" : ": ") << why
        << "\n";
    err.flush();
    const QString problem = why.isEmpty()
                                ? QStringLiteral("%1 is missing or cannot be run").arg(missing)
                                : QStringLiteral("%1 did not start (%2)").arg(missing, why);
    ShowMessageBox(QStringLiteral("Snapquit could not be started again: ") + problem +
                       QStringLiteral(".  Start Snapquit from your menu, or reinstall it."),
                   MB::IconExclamation, kTitle, true, showHelp);
}

} // namespace sq
