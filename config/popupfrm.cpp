/*
 * Lets the user write or change one entry of the tray menu and stores it in the Configure window's
 * lists. ShowPopupFrm builds the window and Form_Load fills it according to Form3's AddMod, which
 * the caller must set beforehand. Command1_Click checks the fields, turns the task into command
 * text and passes it to AppendEntry or ReplaceEntry; a failed check leaves the editor open.
 * Saving, Cancel, Esc and the close box all end in Unload, which clears AddMod, brings the
 * Configure window back and schedules this window's deletion.
 */
#include "config/popupfrm.h"

#include "app/accessible.h"
#include "app/fittexts.h"
#include "app/forms.h"
#include "app/program.h"
#include "config/contexthelp.h"
#include "config/form3.h"
#include "config/popuptab.h"
#include "platform/platform.h"
#include "settings/settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include <iterator>
#include <optional>

namespace sq {

namespace {

// A guarded pointer, so it also turns null when a plain close destroys the window without passing
// through Unload.
QPointer<PopupFrm>& openWindow() {
    static QPointer<PopupFrm> w;
    return w;
}

// The value attached to each position of PopupTask: the command code it stores.
constexpr int kTaskValues[] = {1, 2, 4, 3, 6, 8, 10, 11, 12, kOtherValue};

const QString kDesignName = QStringLiteral("Menu Item");
const QString kTitle = QStringLiteral("Snapquit");
const QString kProgramsFilter =
    QStringLiteral("Programs|*.exe;*.bat;*.com;*.pif;*.lnk|All Files (*.*)|*.*");
// The file must exist, no read-only box, and a chosen shortcut comes back as itself.
constexpr int kBrowseFlags = 0x101004;

void Say(const QString& text, int flags = MB::Ok) {
    platform().messageBox(text, flags, kTitle, QString(), 0);
}

// The task position whose code is exactly this command text; "other" for any other text.
int TaskFor(const QString& command) {
    // Stops before "other", so the text "9" counts as a program path, not a code. "4" gives
    // position 2, while "04" matches nothing and gives 9.
    for (int i = 0; i < kOtherTask; ++i)
        if (command == QString::number(kTaskValues[i]))
            return i;
    return kOtherTask;
}

// Appends to all the lists together, because an entry is found by position alone: entry n is row n
// in PopupL and Commands.
void AppendEntry(const QString& name, const QString& command) {
    for (QComboBox* list : GestureLists())
        list->addItem(name);
    Ui::Form3& ui = form3().ui;
    ui.PopupL->addItem(name);
    ui.Commands->addItem(command);
}

// Positions stay where they are, so every gesture keeps its choice and the entry its selection.
void ReplaceEntry(int i, const QString& name, const QString& command) {
    // Entries start at position 2 of the gesture lists, so entry 0 is renamed at position 2.
    for (QComboBox* list : GestureLists())
        list->setItemText(i + 2, name);
    Ui::Form3& ui = form3().ui;
    ui.PopupL->item(i)->setText(name);
    ui.Commands->item(i)->setText(command);
}

} // namespace

PopupFrm::PopupFrm() {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowContextHelpButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    setModal(false);
    // PopupTask's items must stand in the order of kTaskValues, since codes are attached by
    // position.
    for (int i = 0; i < static_cast<int>(std::size(kTaskValues)); ++i)
        ui.PopupTask->setItemData(i, kTaskValues[i]);
    connect(ui.PopupBrowse, &QPushButton::clicked, this, &PopupFrm::PopupBrowse_Click);
    connect(ui.Command1, &QPushButton::clicked, this, &PopupFrm::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &PopupFrm::Command2_Click);
    // The "other" controls follow the task by polling, so they may lag a choice by up to half a
    // second.
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &PopupFrm::Timer1_Timer);
    Timer1.start();
    InstallContextHelp(this);
    FitToTextsWhenShown(this);
    MakeAccessible(this);
}

void PopupFrm::Form_Load() {
    platform().setBusy(true);
    PlaceInMiddle(*this);
    ui.PopupTask->setCurrentIndex(0);
    const Form3& f = form3();
    if (f.AddMod == QLatin1String("add"))
        ui.Command1->setText(QStringLiteral("C&reate"));
    if (f.AddMod == QLatin1String("mod")) {
        ui.Command1->setText(QStringLiteral("&Modify"));
        const int i = SelectedEntry();
        if (i >= 0) {
            ui.PopupName->setText(f.ui.PopupL->item(i)->text());
            const QString command =
                i < f.ui.Commands->count() ? f.ui.Commands->item(i)->text() : QString();
            // A row without a command yields empty text and so "other" with an empty path, which
            // Command1_Click refuses to store.
            const int task = TaskFor(command);
            ui.PopupTask->setCurrentIndex(task);
            if (task == kOtherTask)
                ui.PopupOtherFile->setText(command);
        }
    }
    show();
    platform().setBusy(false);
}

void PopupFrm::Timer1_Timer() {
    const bool other = ui.PopupTask->currentIndex() == kOtherTask;
    ui.PopupFrame->setEnabled(other);
    ui.PopupBrowse->setEnabled(other);
    ui.PopupOtherFile->setEnabled(other);
}

void PopupFrm::PopupBrowse_Click() {
    const std::optional<QString> chosen =
        platform().openFile(QString(), kProgramsFilter, kBrowseFlags, platform().currentDir());
    if (!chosen)
        return;
    ui.PopupOtherFile->setText(*chosen);
}

QString PopupFrm::TaskCommand() const {
    // Position 2 carries 4 and gives "4"; position 9 gives the path as typed.
    const int value = ui.PopupTask->currentData().toInt();
    return value == kOtherValue ? ui.PopupOtherFile->text() : QString::number(value);
}

void PopupFrm::Command1_Click() {
    if (ui.PopupName->text().isEmpty()) {
        platform().setBusy(false);
        Say(QStringLiteral("'Name of Menu Item' cannot be blank!"));
        return;
    }
    if (ui.PopupTask->currentData().toInt() == kOtherValue && ui.PopupOtherFile->text().isEmpty()) {
        Say(QStringLiteral("You must click the 'Browse' button to choose the file you want "
                           "Snapquit to run."));
        return;
    }
    // A reference, not a copy: Unload empties it, so nothing may read it after that call.
    const QString& addMod = form3().AddMod;
    const Ui::Form3& tab = form3().ui;
    // The lists only change through this window while it is open; should they have changed
    // anyway, refuse rather than grow past the five slots or write to an entry that is gone.
    if (addMod == QLatin1String("add") && tab.PopupL->count() >= kMaxEntries) {
        Say(kListFullMessage, MB::IconExclamation);
        return;
    }
    const int i = SelectedEntry();
    if (addMod == QLatin1String("mod") && (i < 0 || i >= tab.Commands->count())) {
        Say(QStringLiteral("You must select a menu item to modify."));
        return;
    }
    platform().setBusy(true);
    // With any other AddMod nothing is stored, yet the editor still closes.
    if (addMod == QLatin1String("add"))
        AppendEntry(ui.PopupName->text(), TaskCommand());
    else if (addMod == QLatin1String("mod"))
        ReplaceEntry(i, ui.PopupName->text(), TaskCommand());
    Unload();
}

void PopupFrm::Command2_Click() {
    platform().setBusy(true);
    Unload();
}

// Cancel's work, which Create/Modify shares: reset, the Configure window back, unloaded.
void PopupFrm::Unload() {
    hide();
    Form3& f = form3();
    f.AddMod.clear();
    ui.PopupName->setText(kDesignName);
    ui.PopupOtherFile->clear();
    ui.PopupTask->setCurrentIndex(0);
    // Undoes the disabling and hiding that OpenEditor did.
    f.setEnabled(true);
    f.show();
    platform().setBusy(false);
    Timer1.stop();
    // Cleared now because deletion comes later; until then ShowPopupFrm would take this window for
    // an open editor.
    if (openWindow() == this)
        openWindow() = nullptr;
    // Deferred, since this can run inside a click signal of the window's own button.
    deleteLater();
}

// Esc is the Cancel button.
void PopupFrm::reject() {
    Command2_Click();
}

// The close box cancels; any other close (the program ending) simply closes.
void PopupFrm::closeEvent(QCloseEvent* event) {
    if (!event->spontaneous()) {
        // QDialog's version would call reject() on a visible window and so run Cancel.
        QWidget::closeEvent(event);
        return;
    }
    // Refused so that Qt does not close the window itself; Unload hides and deletes it.
    event->ignore();
    Command2_Click();
}

void ShowPopupFrm() {
    if (openWindow())
        return;
    openWindow() = new PopupFrm;
    openWindow()->setAttribute(Qt::WA_DeleteOnClose);
    openWindow()->Form_Load();
}

PopupFrm* OpenPopupFrm() {
    return openWindow();
}

} // namespace sq
