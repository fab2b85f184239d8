#include "app/popupmenu.h"

#include "about/about.h"
#include "app/program.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/commands.h"
#include "commands/launch.h"
#include "commands/reporterror.h"
#include "platform/platform.h"
#include "settings/live.h"
#include "settings/saveflow.h"

namespace sq {

namespace {

// Drawn bold through the font, since not every style draws a menu's default action.
void markDefault(TaskBarMenu& tbm) {
    const int p = GestureChoice(1);
    for (int k = 0; k < 10; ++k) {
        QFont font = tbm.mnu[k]->font();
        font.setBold(p >= 2 && k == p - 2);
        tbm.mnu[k]->setFont(font);
    }
}

} // namespace

QAction* DefaultMenuEntry() {
    TaskBarMenu& tbm = taskBarMenu();
    markDefault(tbm);
    for (QAction* a : tbm.mnu)
        if (a->font().bold())
            return a;
    return nullptr;
}

void ShowPopupMenu() {
    TaskBarMenu& tbm = taskBarMenu();
    markDefault(tbm);
    // The menu's own loop returns once it has closed; the choice runs after that.
    QAction* chosen = platform().popupMenu(tbm.mnuShell);
    if (chosen)
        RunMenuEntry(chosen);
}

void OfferTrayMenu() {
    TaskBarMenu& tbm = taskBarMenu();
    markDefault(tbm);
    // Position 1 of a gesture list is "display popup menu"; list 2 is the right click.
    platform().setTrayMenu(GestureChoice(2) == 1 ? &tbm.mnuShell : nullptr, RunMenuEntry);
}

void RunMenuEntry(QAction* entry) {
    TaskBarMenu& tbm = taskBarMenu();
    if (entry == tbm.mnuA)
        mnuA_Click();
    else if (entry == tbm.mnuGoFigure)
        OpenConfigure();
    else if (entry == tbm.mnuHELP)
        mnuHELP_Click();
    else if (entry == tbm.mnuC)
        EndProgram();
    for (int k = 0; k < 10; ++k)
        if (entry == tbm.mnu[k])
            mnu_Click(k);
}

void mnuA_Click() {
    ShowAbout();
}

void mnuHELP_Click() {
    const QString file = HelpFilePath();
    if (!platform().fileExists(file)) {
        ReportError(
            QStringLiteral("507"),
            QStringLiteral("Snapquit find the Snapquit Help Desk.  It should have been at ") +
                file +
                QStringLiteral(" but could not be started.  You may need to reinstall "
                               "Snapquit and/or the Snapquit Help Desk"),
            QStringLiteral("TBM:mnuHELP[90]"), QStringLiteral("r"));
        return;
    }
    if (!platform().showHelp(file, 0)) {
        ReportError(QStringLiteral("508"), HelpViewerNotStarted(),
                    QStringLiteral("TBM:mnuHELP[91]"), QStringLiteral("r"));
    }
}

void mnu_Click(int k) {
    const QString t = EntryCommand(k);
    // The menu compares texts, unlike the gestures: " 8" or "7" run as program paths here.
    for (int code = 1; code <= 6; ++code) {
        if (t == QString::number(code)) {
            RunCommand(code, Prompt::IfConfirming);
            return;
        }
    }
    if (t == QLatin1String("8")) {
        ScrS();
        return;
    }
    for (const int code : {Code::Suspend, Code::Hibernate, Code::LockScreen}) {
        if (t == QString::number(code)) {
            RunCommand(code, Prompt::IfConfirming);
            return;
        }
    }
    RunProg(t);
}

} // namespace sq
