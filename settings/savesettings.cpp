#include "app/forms.h"
#include "app/popupmenu.h"
#include "app/program.h"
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

QString itemAt(const QListWidget* list, int i) {
    return i < list->count() ? list->item(i)->text() : QString();
}

// A list with no selection keeps the entry its value named at the load, at that entry's place
// after the slots closed up. A value that named no entry becomes "do nothing": written back as
// it was, it would name whichever entry moved into its place.
QString gestureValue(const QComboBox* list, const QString& previous, const EntryList& loaded) {
    if (list->currentIndex() >= 0)
        return QString::number(list->currentIndex());
    const int p = StoredGesture(previous, loaded);
    if (p >= 0 && p < list->count())
        return QString::number(p);
    return QStringLiteral("0");
}

void collect(SettingsCopy& c) {
    Form3& f = form3();
    Ui::Form3& ui = f.ui;
    c.values["sqwinstr"] = ui.sqwin->text();
    c.values["sqmsdosstr"] = ui.msdosfile->text();
    c.values["sqssstr"] = ui.SSfile->text();
    c.values["sqprompt"] = ui.PromptOnSD->isChecked() ? "y" : "n";
    c.splash = ui.SplashShut->isChecked() ? "y" : "n";
    c.values["sqhelpmnustr"] = ui.HelpChk->isChecked() ? "1" : "0";
    const QString colour = SelectedColour();
    if (!colour.isEmpty())
        c.values["sqiconstr"] = colour;
    c.values[kCustomIconKey] = ui.cust->isChecked() ? f.custfile : QString();
    const QList<QComboBox*> lists = GestureLists();
    const EntryList loaded = StoredEntries(c); // the slots are collected below
    for (int g = 0; g < lists.size(); ++g)
        c.values[kGestureKeys[g]] = gestureValue(lists[g], c.value(kGestureKeys[g]), loaded);
    for (int i = 0; i < kSlots; ++i) {
        c.values["sqpop" + QString::number(i)] = itemAt(ui.PopupL, i);
        c.values["sqcom" + QString::number(i)] = itemAt(ui.Commands, i);
    }
}

bool userAcceptsNoMenu(const SettingsCopy& c) {
    for (const QString& key : kGestureKeys)
        if (c.value(key) == QLatin1String("1"))
            return true;
    platform().setBusy(false);
    const int answer = platform().messageBox(
        QStringLiteral("Using the settings you chose, there is no way to access the "
                       "Configuration window (except for running Snapquit with the /C "
                       "argument).  Are you sure you want to continue?"),
        MB::Question, QStringLiteral("Snapquit"), QString(), 0);
    if (answer == Answer::Yes) {
        platform().setBusy(true);
        return true;
    }
    return false;
}

// The tray picture the window's options select; false when the custom file cannot be read, which
// is reported (502) and leaves the tray as it was.
bool showSavedPicture(TaskBarMenu& tbm) {
    Form3& f = form3();
    tbm.TaskPic1.picture = ColourIcon();
    if (!f.ui.cust->isChecked())
        return true;
    if (!ShowCustomIcon()) {
        platform().setBusy(false);
        ReportError(QStringLiteral("502"), IconFileMessage(f.custfile),
                    QStringLiteral("SaveSettings[91]"), QStringLiteral("u"));
        return false;
    }
    tbm.TaskPic1.picture = CustomIcon();
    return true;
}

} // namespace

bool SaveSettings() {
    // Without the window, the copy is the live settings and is written as it stands.
    const bool window = form3Loaded();
    platform().setBusy(true);
    // Collected into a scratch copy: a declined warning must leave the copy as it was.
    SettingsCopy c = Copy();
    if (window)
        collect(c);
    if (!userAcceptsNoMenu(c)) {
        platform().setBusy(false);
        if (window) {
            form3().ui.SqTab->setCurrentIndex(1);
            ShowInFront(form3());
        }
        return false;
    }
    Copy() = c;

    // One write: a save cut short, or one racing another copy's, leaves one whole save.
    SettingValues values;
    for (const QString& key : SaveOrder())
        values.emplace_back(key, c.value(key));
    if (!platform().saveSettings(kApp, kSection, values)) {
        platform().setBusy(false);
        ReportError(QStringLiteral("408"), StoreMessage(), QStringLiteral("SaveSettings[1]"),
                    QStringLiteral("x"), platform().storeProblem());
        EndProgram();
    }
    TellSetAsideStore();

    TaskBarMenu& tbm = taskBarMenu();
    tbm.mnuHELP->setVisible(c.value("sqhelpmnustr") == QLatin1String("1"));
    OfferTrayMenu();
    if (!window) {
        // Then the save follows the defaults of a first run: a colour, never a file.
        tbm.TaskPic1.picture = ColourPicture(c.value("sqiconstr"));
    } else if (!showSavedPicture(tbm)) {
        return true;
    }
    TrayRecord().hIcon = IconHandle(tbm.TaskPic1.picture);
    ModifyIcon();
    ShowMenuEntries(c);
    if (window)
        LoadEntriesIntoLists(c);
    platform().setBusy(false);
    return true;
}

} // namespace sq
