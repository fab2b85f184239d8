// snapquit with a timed command armed right after start-up, twelve hours ahead: what the
// program does while it waits for an armed minute (the wake-up benchmark measures it).
#include "app/forms.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/timed.h"
#include "config/form3.h"
#include "platform/linux/linuxplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    sq::ApplyProgramFont();

    sq::LinuxPlatform linux;
    sq::setPlatform(&linux);
    sq::InstallEndOnSignal([] { sq::EndProgram(); });

    sq::TaskBarMenu tbm;
    tbm.Form_Load();

    // As Save on the Timed tab would: enabled, Hr and Min far from now.
    const auto [hour, minute] = linux.hourMinute();
    sq::Form3& f = sq::form3();
    f.ui.TimeEnabled->setChecked(true);
    f.ui.Hr->setText(QString::number((hour + 12) % 24));
    f.ui.Min->setText(QString::number(minute));
    sq::ArmTimedCommand();
    return QApplication::exec();
}
