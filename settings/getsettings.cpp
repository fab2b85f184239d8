#include "app/forms.h"
#include "app/pictures.h"
#include "app/popupmenu.h"
#include "app/startup.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/reporterror.h"
#include "config/form3.h"
#include "platform/handles.h"
#include "platform/platform.h"
#include "settings/apply.h"
#include "settings/keys.h"
#include "settings/live.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QListWidget>

namespace sq {

namespace {

QString marker(const SettingsCopy& c, const QString& current) {
    const QString ver = c.value("sqverstr");
    if (c.value("sqiconstr").isEmpty())
        return QStringLiteral("wel");
    if (ver.isEmpty())
        return QStringLiteral("upg4");
    if (ver == QLatin1String("4990") || ver == QLatin1String("4991") ||
        ver == QLatin1String("4992"))
        return QStringLiteral("upg5b");
    return current;
}

// One reading of the store, so a save by another copy meanwhile cannot mix into the load.
bool readAll(SettingsCopy& c) {
    const auto values = platform().getSettings(kApp, kSection, LoadOrder());
    if (!values)
        return false;
    for (const auto& [key, value] : *values)
        c.values[key] = value;
    return true;
}

// Once a run for one file: the load that meets it again (the window built later, a Cancel) shows
// red without a second box.
void reportUnreadableIcon(SettingsCopy& c, const QString& path) {
    if (c.reportedIcon == path)
        return;
    c.reportedIcon = path;
    if (form3Loaded())
        form3().hide();
    platform().setBusy(false);
    ReportError(QStringLiteral("501"), IconFileMessage(path), QStringLiteral("GetSettings[91]"),
                QStringLiteral("u"));
}

} // namespace

void LoadEntriesIntoLists(const SettingsCopy& c) {
    Ui::Form3& ui = form3().ui;
    const EntryList e = StoredEntries(c);
    FillGestureLists(e.names);
    ui.PopupL->clear();
    ui.PopupL->addItems(e.names);
    ui.Commands->clear();
    ui.Commands->addItems(e.commands);
    const QList<QComboBox*> lists = GestureLists();
    for (int g = 0; g < lists.size(); ++g)
        lists[g]->setCurrentIndex(StoredGesture(c.value(kGestureKeys[g]), e));
}

void ShowMenuEntries(const SettingsCopy& c) {
    const EntryList e = StoredEntries(c);
    TaskBarMenu& tbm = taskBarMenu();
    for (int k = 0; k < kSlots; ++k) {
        const bool used = k < e.names.size();
        tbm.mnu[k]->setText(used ? e.names[k] : QString());
        tbm.mnu[k]->setVisible(used);
    }
}

void LoadIntoForm3(SettingsCopy& c) {
    Form3& f = form3();
    Ui::Form3& ui = f.ui;
    LoadEntriesIntoLists(c);
    ui.PromptOnSD->setChecked(c.value("sqprompt") == QLatin1String("y"));
    ui.SplashShut->setChecked(c.splash != QLatin1String("n"));
    ui.SSfile->setText(c.value("sqssstr"));
    const QString help = c.value("sqhelpmnustr");
    if (help == QLatin1String("0") || help == QLatin1String("1"))
        ui.HelpChk->setChecked(help == QLatin1String("1"));
    const QString win = c.value("sqwinstr");
    SetWindowsDirectory(win.isEmpty() ? kDefaultWinDir : win);
    const QString msdos = c.value("sqmsdosstr");
    ui.msdosfile->setText(msdos.isEmpty() ? kDefaultMsDos : msdos);

    SelectColour(c.value("sqiconstr"));
    if (!ui.cust->isChecked())
        return;
    f.custfile = c.value(kCustomIconKey);
    // A store written before the path had its key names no file: red then, as after a file that
    // cannot be read, but without an error box for something the user did not do.
    if (!f.custfile.isEmpty() && ShowCustomIcon())
        return;
    if (!f.custfile.isEmpty())
        reportUnreadableIcon(c, f.custfile);
    ui.custpic->hide();
    ui.nocustpic->show();
    ui.red->setChecked(true);
    f.custfile.clear();
}

namespace {

// The tray picture the copy names while no window holds the settings, with the same fallback to
// red as a load into the window.
QIcon storedPicture(SettingsCopy& c) {
    const QString colour = c.value("sqiconstr");
    if (colour != QLatin1String("cust"))
        return ColourPicture(colour);
    const QString path = c.value(kCustomIconKey);
    if (!path.isEmpty()) {
        if (LoadCustomIcon(path))
            return CustomIcon();
        reportUnreadableIcon(c, path);
    }
    return ColourPicture(QStringLiteral("red"));
}

} // namespace

void GetSettings() {
    platform().setBusy(true);
    SettingsCopy& c = Copy();
    if (!readAll(c)) {
        if (form3Loaded())
            form3().hide();
        platform().setBusy(false);
        ReportError(QStringLiteral("410"), StoreMessage(), QStringLiteral("GetSettings"),
                    QStringLiteral("x"), platform().storeProblem());
        EndProgram();
    }
    c.loaded = true;

    TaskBarMenu& tbm = taskBarMenu();
    ShowMenuEntries(c);
    const QString help = c.value("sqhelpmnustr");
    if (help == QLatin1String("0") || help == QLatin1String("1"))
        tbm.mnuHELP->setVisible(help == QLatin1String("1"));
    c.oldver = marker(c, c.oldver);
    if (form3Loaded()) {
        LoadIntoForm3(c);
        tbm.TaskPic1.picture = form3().ui.cust->isChecked() ? CustomIcon() : ColourIcon();
    } else {
        tbm.TaskPic1.picture = storedPicture(c);
    }
    FillTrayRecord(tbm, "Snapquit");
    OfferTrayMenu();
    ModifyIcon();
    platform().setBusy(false);
}

} // namespace sq
