#include "app/forms.h"
#include "app/pictures.h"
#include "app/startup.h"
#include "app/taskbarmenu.h"
#include "app/tray.h"
#include "commands/reporterror.h"
#include "config/form3.h"
#include "platform/handles.h"
#include "platform/platform.h"
#include "settings/apply.h"
#include "settings/keys.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QListWidget>

namespace sq {

namespace {

// The stored entries without gaps, in slot order, and where each slot went.
struct Entries {
    QStringList names;
    QStringList commands;
    int position[kSlots] = {-1, -1, -1, -1, -1};
};

// Stored data the save never writes: a slot with a command but no name keeps its command and
// shows it as its name, so nothing stored is lost; empty slots close up.
Entries storedEntries(const SettingsCopy& c) {
    Entries e;
    for (int i = 0; i < kSlots; ++i) {
        QString name = c.value("sqpop" + QString::number(i));
        const QString command = c.value("sqcom" + QString::number(i));
        if (name.isEmpty())
            name = command;
        if (name.isEmpty())
            continue;
        e.position[i] = static_cast<int>(e.names.size());
        e.names << name;
        e.commands << command;
    }
    return e;
}

// "0" to "7" select that position, moved along with its entry if slots closed up; anything else,
// or a position the list does not have, leaves the list with no selection.
int storedGesture(const QString& value, const Entries& e) {
    static const QStringList valid = {"0", "1", "2", "3", "4", "5", "6", "7"};
    if (!valid.contains(value))
        return -1;
    const int p = value.toInt();
    if (p < 2)
        return p;
    if (p - 2 >= kSlots || e.position[p - 2] < 0)
        return -1;
    return e.position[p - 2] + 2;
}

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

bool readAll(SettingsCopy& c) {
    for (const QString& key : LoadOrder()) {
        const auto v = platform().getSetting(kApp, kSection, key);
        if (!v)
            return false;
        c.values[key] = *v;
    }
    return true;
}

} // namespace

void LoadEntriesIntoLists(const SettingsCopy& c) {
    Ui::Form3& ui = form3().ui;
    const Entries e = storedEntries(c);
    FillGestureLists(e.names);
    ui.PopupL->clear();
    ui.PopupL->addItems(e.names);
    ui.Commands->clear();
    ui.Commands->addItems(e.commands);
    const QList<QComboBox*> lists = GestureLists();
    for (int g = 0; g < lists.size(); ++g)
        lists[g]->setCurrentIndex(storedGesture(c.value(kGestureKeys[g]), e));
}

void ShowMenuEntries(const SettingsCopy& c) {
    const Entries e = storedEntries(c);
    TaskBarMenu& tbm = taskBarMenu();
    for (int k = 0; k < kSlots; ++k) {
        const bool used = k < e.names.size();
        tbm.mnu[k]->setText(used ? e.names[k] : QString());
        tbm.mnu[k]->setVisible(used);
    }
}

void GetSettings() {
    Form3& f = form3();
    Ui::Form3& ui = f.ui;
    platform().setBusy(true);
    SettingsCopy& c = Copy();
    if (!readAll(c)) {
        f.hide();
        platform().setBusy(false);
        ReportError(QStringLiteral("410"), StoreMessage(), QStringLiteral("GetSettings"),
                    QStringLiteral("x"));
        EndProgram();
    }

    LoadEntriesIntoLists(c);
    ShowMenuEntries(c);
    ui.PromptOnSD->setChecked(c.value("sqprompt") == QLatin1String("y"));
    ui.SplashShut->setChecked(c.splash != QLatin1String("n"));
    ui.SSfile->setText(c.value("sqssstr"));
    const QString help = c.value("sqhelpmnustr");
    if (help == QLatin1String("0") || help == QLatin1String("1")) {
        ui.HelpChk->setChecked(help == QLatin1String("1"));
        taskBarMenu().mnuHELP->setVisible(help == QLatin1String("1"));
    }
    f.oldver = marker(c, f.oldver);
    const QString win = c.value("sqwinstr");
    SetWindowsDirectory(win.isEmpty() ? kDefaultWinDir : win);
    const QString msdos = c.value("sqmsdosstr");
    ui.msdosfile->setText(msdos.isEmpty() ? kDefaultMsDos : msdos);

    SelectColour(c.value("sqiconstr"));
    if (ui.cust->isChecked()) {
        f.custfile = c.customIconPath;
        // No path is known at a start, since it has no key: the icon is red then, as after a
        // file that cannot be read, but without an error box for something the user did not do.
        if (f.custfile.isEmpty() || !ShowCustomIcon()) {
            if (!f.custfile.isEmpty()) {
                f.hide();
                platform().setBusy(false);
                ReportError(QStringLiteral("501"), IconFileMessage(f.custfile),
                            QStringLiteral("GetSettings[91]"), QStringLiteral("u"));
            }
            ui.custpic->hide();
            ui.nocustpic->show();
            ui.red->setChecked(true);
            f.custfile.clear();
        }
    }
    TaskBarMenu& tbm = taskBarMenu();
    tbm.TaskPic1.picture = ui.cust->isChecked() ? CustomIcon() : ColourIcon();
    FillTrayRecord(tbm, "Snapquit");
    ModifyIcon();
    platform().setBusy(false);
}

} // namespace sq
