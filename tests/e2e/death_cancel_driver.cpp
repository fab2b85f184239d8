// Drives the countdown window of a real start-up on the real desktop: the program starts as
// snapquit does, then the timed command's countdown opens, for the test to cancel.
// Argument: the folder of the snapquit to start anew.
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/death.h"
#include "platform/linux/linuxplatform.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    sq::ApplyProgramFont();
    sq::LinuxPlatform linux;
    if (argc > 1)
        linux.setProgramDir(QString::fromLocal8Bit(argv[1]));
    sq::setPlatform(&linux);
    sq::InstallEndOnSignal([] { sq::EndProgram(); });
    sq::TaskBarMenu tbm;
    tbm.Form_Load();
    QTimer::singleShot(0, [] { sq::ShowDeath(); });
    return QApplication::exec();
}
