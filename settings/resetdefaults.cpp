/*
 * Puts the default settings in place and rebuilds the four gesture lists from the popup entries'
 * names. ResetDefaults() works on the window's controls once the Configure window is built and on
 * the shared copy before that. A gesture list holds two fixed choices and then the entries, so
 * position 2 is the first entry. Filling a list drops its selection, so a caller has to fill first
 * and select afterwards.
 */
#include "app/forms.h"
#include "commands/reporterror.h"
#include "config/form3.h"
#include "platform/platform.h"
#include "settings/apply.h"
#include "settings/keys.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QListWidget>

namespace sq {

namespace {

QList<QComboBox*> GestureListsOf(Ui::Form3& ui) {
    return {ui.l1combo, ui.l2combo, ui.r1combo, ui.r2combo};
}

} // namespace

QList<QComboBox*> GestureLists() {
    return GestureListsOf(form3().ui);
}

void FillGestureLists(const QStringList& names) {
    FillGestureLists(form3().ui, names);
}

void FillGestureLists(Ui::Form3& ui, const QStringList& names) {
    for (QComboBox* list : GestureListsOf(ui)) {
        list->clear();
        list->addItem(QStringLiteral("do nothing"));
        list->addItem(QStringLiteral("display popup menu"));
        list->addItems(names);
        // A combo box selects its first item by itself when it is filled from empty; this undoes
        // that, so "do nothing" is not mistaken for a choice.
        list->setCurrentIndex(-1);
    }
}

QStringList EntryNames() {
    QStringList names;
    const QListWidget* list = form3().ui.PopupL;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

namespace {

// The same defaults for a copy that no window holds yet: a first run saves them from here.
void defaultsIntoCopy(SettingsCopy& c) {
    for (int i = 0; i < kSlots; ++i) {
        // There are four default entries for five slots, so slot 4 is written empty and loses
        // whatever it held.
        const bool used = i < static_cast<int>(std::size(kDefaultEntries));
        c.values["sqpop" + QString::number(i)] = used ? kDefaultEntries[i].name : "";
        c.values["sqcom" + QString::number(i)] = used ? kDefaultEntries[i].command : "";
    }
    // The numbers are list positions: the second list's 5 is entry 5 - 2 = 3, counted from 0,
    // which is "Snapquit".
    for (int g = 0; g < kGestureKeys.size(); ++g)
        c.values[kGestureKeys[g]] = QString::number(kDefaultGestures[g]);
    c.values["sqmsdosstr"] = kDefaultMsDos;
    c.values["sqiconstr"] = QStringLiteral("red");
    c.values["sqwinstr"] = kDefaultWinDir;
    c.values["sqprompt"] = QStringLiteral("n");
    c.values["sqhelpmnustr"] = QStringLiteral("1");
    c.splash = QStringLiteral("y");
    c.values[kCustomIconKey].clear();
}

} // namespace

void ResetDefaults() {
    if (!form3Loaded()) {
        defaultsIntoCopy(Copy());
        return;
    }
    Form3& f = form3();
    Ui::Form3& ui = f.ui;
    platform().setBusy(true);
    ui.msdosfile->setText(kDefaultMsDos);
    ui.red->setChecked(true);
    SetWindowsDirectory(kDefaultWinDir);
    ui.custpic->hide();
    ui.nocustpic->show();
    f.custfile.clear();
    ui.PromptOnSD->setChecked(false);
    ui.SplashShut->setChecked(true);

    ui.Commands->clear();
    ui.PopupL->clear();
    QStringList names;
    for (const DefaultEntry& e : kDefaultEntries) {
        names << QString::fromUtf8(e.name);
        ui.Commands->addItem(QString::fromUtf8(e.command));
    }
    ui.PopupL->addItems(names);
    FillGestureLists(names);
    const QList<QComboBox*> lists = GestureLists();
    for (int g = 0; g < lists.size(); ++g)
        lists[g]->setCurrentIndex(kDefaultGestures[g]);
    ui.PopupL->setCurrentRow(0);
    ui.Commands->setCurrentRow(0);
    ui.HelpChk->setChecked(true);

    // The timed controls are reset only here; the copy has no values for them.
    ui.TimeEnabled->setChecked(false);
    ui.TimeCombo->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(ui.TimeFrame), static_cast<QWidget*>(ui.TimePrompt),
                       static_cast<QWidget*>(ui.TimeCombo), static_cast<QWidget*>(ui.Hr),
                       static_cast<QWidget*>(ui.Min)})
        w->setEnabled(false);
    platform().setBusy(false);
}

void ResetCombo(const QString& direction) {
    if (direction.isEmpty())
        ReportError(QStringLiteral("505"),
                    QStringLiteral("Snapquit could not read an internal variable"),
                    QStringLiteral("ResetCombo[91]"), QStringLiteral("u"));
    platform().setBusy(true);
    const QList<QComboBox*> lists = GestureLists();
    // The texts must be taken before the refill, which clears the lists. A null string marks a
    // list that had no selection.
    QStringList remembered;
    for (QComboBox* list : lists)
        remembered << (list->currentIndex() >= 0 ? list->currentText() : QString());
    FillGestureLists(EntryNames());
    // With entries A and B swapped, a gesture on A at position 2 finds A again at position 3. A
    // name that is gone falls back to position 0, and of two equal names the first one found is
    // taken.
    for (int g = 0; g < lists.size(); ++g) {
        // A list that had no selection has nothing to follow: it goes to "do nothing".
        const int found = remembered[g].isNull() ? -1 : lists[g]->findText(remembered[g]);
        lists[g]->setCurrentIndex(found >= 0 ? found : 0);
    }
    platform().setBusy(false);
}

} // namespace sq
