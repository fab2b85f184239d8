#include "app/startup.h"

#include "about/about.h"
#include "app/program.h"
#include "app/sqwindow.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/commands.h"
#include "commands/reporterror.h"
#include "platform/handles.h"
#include "platform/platform.h"
#include "settings/apply.h"
#include "settings/keys.h"
#include "settings/settings.h"

namespace sq {

namespace {

struct MarkerCase {
    const char* marker;
    const char* kind;
    const char* code;
    const char* tag;
};
// Compared in this order; the first equal one wins.
const MarkerCase kMarkers[] = {{"upg4", "4", "413", "TBMod[1/UPG]"},
                               {"upg5b", "5b", "413", "TBMod[1/UPG]"},
                               {"wel", "wel", "412", "TBMod[1/WEL]"}};

void firstRunOrUpgrade(const MarkerCase& m) {
    platform().setBusy(false);
    showSQwindow(QString::fromLatin1(m.kind));
    if (!platform().saveSetting(kApp, kSection, QStringLiteral("sqverstr"), kVersion)) {
        ReportError(QString::fromLatin1(m.code),
                    WithContact(QStringLiteral("Snapquit was unable to write to the system "
                                               "registry.  For more information, ")),
                    QString::fromLatin1(m.tag), QStringLiteral("x"), platform().storeProblem());
        EndProgram();
    }
    TellSetAsideStore();
    ResetDefaults();
    SaveSettings();
}

} // namespace

void FillTrayRecord(TaskBarMenu& tbm, const char* tip) {
    NotifyIconData& nid = TrayRecord();
    nid.cbSize = sizeof(NotifyIconData);
    nid.hWnd = tbm.TaskPic1.hWnd;
    nid.uID = 16;
    nid.uFlags = NIF::Message | NIF::Icon | NIF::Tip;
    nid.uCallbackMessage = WM::MouseMove;
    nid.hIcon = IconHandle(tbm.TaskPic1.picture);
    SetTip(nid, QString::fromLatin1(tip));
}

void StartUp(TaskBarMenu& tbm) {
    platform().setBusy(true);
    // "/?" lives only for the About window: no icon, nothing read or written.
    if (CommandLineText() == QLatin1String("/?")) {
        ShowAboutOnly();
        platform().setBusy(false);
        return;
    }
    // One icon per session: a plain start (the autostart entry, the menu) where a copy already
    // has its icon ends quietly; a switch still does its work.
    SetIconHeldElsewhere(!platform().claimSessionIcon());
    if (IconHeldElsewhere() && !IsCommandSwitch(CommandLineText())) {
        platform().setBusy(false);
        EndProgram();
    }
    FillTrayRecord(tbm, "Snapquit - Loading");
    // A refused icon is not looked at: the program runs on without one.
    AddIcon();
    GetSettings();
    for (const MarkerCase& m : kMarkers) {
        if (Copy().oldver == QLatin1String(m.marker)) {
            firstRunOrUpgrade(m);
            break;
        }
    }
    RunCommand(Code::FromCommandLine, Prompt::IfConfirming);
    platform().setBusy(false);
}

} // namespace sq
