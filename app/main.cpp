// snapquit: wires the Linux desktop to the program and runs its start-up.
#include "app/prepare.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "app/usage.h"
#include "cli/usage.h"
#include "platform/linux/linuxplatform.h"
#include "platform/session/busprobe.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Answered before Qt, the bus or a display are touched: they work in a bare terminal.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const auto text =
            sq::cli::InformationFor(args, QStringLiteral("snapquit"), sq::UsageText()))
        return sq::cli::PrintInformation(*text);
    sq::PrepareApplication();
    // Decided before Qt is there: its accessibility bridge and tray use the bus as they start.
    sq::KeepOffSilentSessionBus();
    QApplication app(argc, argv);
    // What the desktop names the program by: the X11 class, the accessibility tree.
    QApplication::setApplicationName(QStringLiteral("Snapquit"));
    // The Wayland app id: the desktop entry GNOME takes the name in its top bar from.
    QGuiApplication::setDesktopFileName(QStringLiteral("snapquit"));
    QApplication::setQuitOnLastWindowClosed(false);
    sq::ApplyProgramFont();
    sq::ApplyProgramIcon();

    sq::LinuxPlatform linux;
    sq::setPlatform(&linux);
    sq::SetCommandLineText(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
    sq::InstallEndOnSignal([] { sq::EndProgram(); });

    sq::TaskBarMenu tbm;
    tbm.Form_Load();
    sq::PrepareWhileIdle();
    return QApplication::exec();
}
