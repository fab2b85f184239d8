#include "config/popuptab.h"

#include "app/forms.h"
#include "config/form3.h"
#include "config/popupfrm.h"
#include "platform/platform.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace sq {

namespace {

void Say(const QString& text, int flags = MB::Ok) {
    platform().messageBox(text, flags, QStringLiteral("Snapquit"), QString(), 0);
}

// The Configure window steps aside while the editor is open.
void OpenEditor(const QString& addMod) {
    Form3& f = form3();
    f.AddMod = addMod;
    f.setEnabled(false);
    f.hide();
    platform().setBusy(false);
    ShowPopupFrm();
}

// Exchanges a neighbour with the selected entry: the row taken goes to the selected entry's place.
// Quiet meanwhile: PopupL's selection handler must not see the rows half moved.
void Exchange(QListWidget* list, int taken, int at, int select) {
    const QSignalBlocker quiet(list);
    QListWidgetItem* item = list->takeItem(taken);
    if (!item)
        return;
    list->insertItem(at, item);
    list->setCurrentRow(select);
}

void ClearSelection(QListWidget* list) {
    list->setCurrentRow(-1);
    list->clearSelection();
}

} // namespace

int SelectedEntry() {
    const QListWidget* list = form3().ui.PopupL;
    const int row = list->currentRow();
    return row >= 0 && list->item(row)->isSelected() ? row : -1;
}

void Add_Click() {
    platform().setBusy(true);
    if (form3().ui.PopupL->count() >= kMaxEntries) {
        // The normal pointer first: an hourglass over the box would say that it is not ready.
        platform().setBusy(false);
        Say(kListFullMessage, MB::IconExclamation);
        return;
    }
    OpenEditor(QStringLiteral("add"));
}

void Modify_Click() {
    if (SelectedEntry() < 0) {
        Say(QStringLiteral("You must select a menu item to modify."));
        return;
    }
    platform().setBusy(true);
    OpenEditor(QStringLiteral("mod"));
}

void Remove_Click() {
    const int i = SelectedEntry();
    if (i < 0) {
        Say(QStringLiteral("You must select a menu item to remove."));
        return;
    }
    platform().setBusy(true);
    Ui::Form3& ui = form3().ui;
    const QList<QComboBox*> lists = GestureLists();
    QList<int> chosen;
    for (QComboBox* list : lists)
        chosen << list->currentIndex();
    for (QComboBox* list : lists)
        list->removeItem(i + 2);
    delete ui.Commands->takeItem(i);
    delete ui.PopupL->takeItem(i);
    // A gesture on the removed entry does nothing now; one on a later entry follows it down.
    for (int g = 0; g < lists.size(); ++g) {
        const int was = chosen[g];
        lists[g]->setCurrentIndex(was == i + 2 ? 0 : was > i + 2 ? was - 1 : was);
    }
    ClearSelection(ui.PopupL);
    ClearSelection(ui.Commands);
    platform().setBusy(false);
}

void MoveUpBt_Click() {
    const int i = SelectedEntry();
    if (i < 0) {
        Say(QStringLiteral("You must select a menu item to move."));
        return;
    }
    Ui::Form3& ui = form3().ui;
    if (i == 0) {
        Say(QStringLiteral("This item (") + ui.PopupL->item(i)->text() +
            QStringLiteral(") is already at the top of the list and cannot be moved up any "
                           "further."));
        return;
    }
    platform().setBusy(true);
    // Commands last, so it ends on the moved entry whatever the entry list's handler did.
    Exchange(ui.PopupL, i - 1, i, i - 1);
    Exchange(ui.Commands, i - 1, i, i - 1);
    ResetCombo(QStringLiteral("up"));
    platform().setBusy(false);
}

void MoveDnBt_Click() {
    const int i = SelectedEntry();
    if (i < 0) {
        Say(QStringLiteral("You must select a menu item to move."));
        return;
    }
    Ui::Form3& ui = form3().ui;
    if (i == ui.PopupL->count() - 1) {
        Say(QStringLiteral("This item (") + ui.PopupL->item(i)->text() +
            QStringLiteral(") is already at the bottom of the list and cannot be moved down any "
                           "further."));
        return;
    }
    platform().setBusy(true);
    Exchange(ui.PopupL, i + 1, i, i + 1);
    Exchange(ui.Commands, i + 1, i, i + 1);
    ResetCombo(QStringLiteral("down"));
    platform().setBusy(false);
}

void PopupL_Click() {
    Ui::Form3& ui = form3().ui;
    const int i = SelectedEntry();
    if (i < 0 || i >= ui.Commands->count())
        ClearSelection(ui.Commands);
    else
        ui.Commands->setCurrentRow(i);
}

// A double click on an entry is the quick way to the editor, as in most list editors.
void PopupL_DblClick() {
    Modify_Click();
}

void ConnectPopupTab(Form3& f) {
    Ui::Form3& ui = f.ui;
    QObject::connect(ui.Add, &QPushButton::clicked, &f, [] { Add_Click(); });
    QObject::connect(ui.Modify, &QPushButton::clicked, &f, [] { Modify_Click(); });
    QObject::connect(ui.Remove, &QPushButton::clicked, &f, [] { Remove_Click(); });
    QObject::connect(ui.MoveUpBt, &QPushButton::clicked, &f, [] { MoveUpBt_Click(); });
    QObject::connect(ui.MoveDnBt, &QPushButton::clicked, &f, [] { MoveDnBt_Click(); });
    QObject::connect(ui.PopupL, &QListWidget::itemSelectionChanged, &f, [] { PopupL_Click(); });
    QObject::connect(ui.PopupL, &QListWidget::itemDoubleClicked, &f, [] { PopupL_DblClick(); });
}

} // namespace sq
