// snapquit with a timed command armed right after start-up: what the program does while it
// waits for an armed minute, and how soon after that minute's start it fires.
//   sqbench-armed              armed twelve hours ahead (the wake-up benchmark)
//   sqbench-armed SECONDS      armed for the first minute that starts at least SECONDS from
//                              now, with "Prompt User" ticked; when the question shows, prints
//                              "<ms after the minute's start by the wall clock>" and ends
// The question is never answered: nothing is carried out.
#include "app/forms.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/timed.h"
#include "config/form3.h"
#include "platform/linux/linuxplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the program at the first message box shown: the question of the fired command.
class FiredWatch : public QObject {
public:
    explicit FiredWatch(qint64 minuteStartMs) : minuteStartMs_(minuteStartMs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) {
            const qint64 late = QDateTime::currentMSecsSinceEpoch() - minuteStartMs_;
            std::printf("%lld\n", static_cast<long long>(late));
            std::fflush(stdout);
            sq::EndProgram();
        }
        return false;
    }

private:
    qint64 minuteStartMs_;
};

} // namespace

int main(int argc, char** argv) {
    sq::PrepareApplication();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    sq::ApplyProgramFont();

    sq::LinuxPlatform linux;
    sq::setPlatform(&linux);
    sq::InstallEndOnSignal([] { sq::EndProgram(); });

    sq::TaskBarMenu tbm;
    tbm.Form_Load();

    // As Save on the Timed tab would: enabled, Hr and Min far from now or at the minute asked.
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime minute = now.addSecs(12 * 3600);
    bool prompt = false;
    if (argc > 1) {
        const QDateTime earliest = now.addSecs(std::atoi(argv[1]));
        minute =
            QDateTime(earliest.date(), QTime(earliest.time().hour(), earliest.time().minute()));
        if (minute < earliest)
            minute = minute.addSecs(60);
        prompt = true;
        app.installEventFilter(new FiredWatch(minute.toMSecsSinceEpoch()));
    }
    sq::Form3& f = sq::form3();
    f.ui.TimeEnabled->setChecked(true);
    f.ui.Hr->setText(QString::number(minute.time().hour()));
    f.ui.Min->setText(QString::number(minute.time().minute()));
    f.ui.TimePrompt->setChecked(prompt);
    f.ui.TimeCombo->setCurrentIndex(0);
    sq::ArmTimedCommand();
    return QApplication::exec();
}
