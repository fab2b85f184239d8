// Opens one window of a real start-up on the real desktop, for a test to find and look at: the
// program starts as snapquit does (store, tray), then the window named by the argument opens.
// Arguments: the window (configure, editor, about, picture, wizard, countdown, welcome, box,
// menu, configure-menu), then the folder of the programs (snapquit, sqhelp, sqhd.hlp) to use.
#include "about/about.h"
#include "app/popupmenu.h"
#include "app/program.h"
#include "app/sqwindow.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/death.h"
#include "config/popupfrm.h"
#include "platform/linux/linuxplatform.h"
#include "settings/saveflow.h"
#include "wizard/wizard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Says "menu shown" once the popup menu is on the screen (mapped and drawn), for the test.
void reportMenuShown() {
    QMenu& menu = sq::taskBarMenu().mnuShell;
    QObject::connect(&menu, &QMenu::aboutToShow, [&menu] {
        auto* poll = new QTimer(&menu);
        QObject::connect(poll, &QTimer::timeout, [&menu, poll] {
            if (menu.isVisible() && menu.windowHandle() && menu.windowHandle()->isExposed()) {
                say("menu shown");
                poll->deleteLater();
            }
        });
        poll->start(20);
    });
}

void showMenu() {
    reportMenuShown();
    sq::ShowPopupMenu();
    say("menu closed");
}

// Runs f after the first press of Shift in one of our windows: the user's input that a popup
// needs under Wayland, from a key that changes nothing in the window.
class OnShift : public QObject {
public:
    explicit OnShift(std::function<void()> f) : f_(std::move(f)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift && f_) {
            QTimer::singleShot(0, std::exchange(f_, nullptr));
            qApp->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> f_;
};

const std::map<QString, std::function<void()>>& windows() {
    static const std::map<QString, std::function<void()>> table = {
        {"configure", [] { sq::OpenConfigure(); }},
        {"editor", [] { sq::ShowPopupFrm(); }},
        {"about", [] { sq::ShowAbout(); }},
        {"picture", [] { sq::ShowForm2(); }},
        {"wizard", [] { sq::ShowWizard(); }},
        {"countdown", [] { sq::ShowDeath(); }},
        {"welcome", [] { sq::showSQwindow(QStringLiteral("wel")); }},
        {"box",
         [] {
             sq::platform().messageBox(QStringLiteral("Press F1 for help."),
                                       sq::MB::IconInformation, QStringLiteral("Snapquit"),
                                       sq::HelpFilePath(), 18);
         }},
        // With no window of ours, then over the focused Configure window.
        {"menu", [] { showMenu(); }},
        {"configure-menu",
         [] {
             sq::OpenConfigure();
             new OnShift(showMenu);
         }},
    };
    return table;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const auto open = argc > 1 ? windows().find(QString::fromLocal8Bit(argv[1])) : windows().end();
    if (open == windows().end()) {
        std::fprintf(stderr, "usage: window_driver WINDOW [PROGRAM_FOLDER]\n");
        return 2;
    }
    sq::ApplyProgramFont();
    sq::LinuxPlatform linux;
    if (argc > 2)
        linux.setProgramDir(QString::fromLocal8Bit(argv[2]));
    sq::setPlatform(&linux);
    sq::InstallEndOnSignal([] { sq::EndProgram(); });
    sq::TaskBarMenu tbm;
    tbm.Form_Load();
    QTimer::singleShot(0, open->second);
    return QApplication::exec();
}
