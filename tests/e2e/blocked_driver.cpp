// Starts as snapquit does and docks the icon; once the file named by the argument appears (the
// test has seen the icon), blocks its UI thread in a call that never returns, for the test to
// send SIGTERM or SIGINT. Prints "blocked" once it is stuck.
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "platform/linux/linuxplatform.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    sq::ApplyProgramFont();
    sq::LinuxPlatform linux;
    sq::setPlatform(&linux);
    sq::InstallEndOnSignal([] { sq::EndProgram(); });
    sq::TaskBarMenu tbm;
    tbm.Form_Load();
    const QString trigger = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&trigger] {
        if (!QFileInfo::exists(trigger))
            return;
        int never[2];
        if (::pipe(never) != 0)
            ::_exit(4);
        std::puts("blocked");
        std::fflush(stdout);
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(never[0], &byte, 1);
        ::_exit(3); // the read came back: nobody ended the program
    });
    poll.start(50);
    return QApplication::exec();
}
