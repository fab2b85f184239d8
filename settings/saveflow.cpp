/*
 * Runs the Configure window from opening to Save or Cancel. Opening records the timed controls in
 * the form's Old fields and sets TimeCheck to "1"; Cancel puts them back only while that mark
 * stands, and both ways out reset it to "0". Save checks the timed entries before it hides or
 * stores anything. A CloseMe of "1" makes closing the window end the program.
 */
#include "settings/saveflow.h"

#include "app/forms.h"
#include "app/program.h"
#include "app/tray.h"
#include "commands/timed.h"
#include "config/form3.h"
#include "config/popupfrm.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace sq {

namespace {

constexpr int kHowToTab = 0;
constexpr int kTimedTab = 4;

void enableTimedControls(Ui::Form3& ui, bool on) {
    for (QWidget* w : {static_cast<QWidget*>(ui.TimeFrame), static_cast<QWidget*>(ui.TimePrompt),
                       static_cast<QWidget*>(ui.TimeCombo), static_cast<QWidget*>(ui.Hr),
                       static_cast<QWidget*>(ui.Min)})
        w->setEnabled(on);
}

void restoreTimedSnapshot(Form3& f) {
    Ui::Form3& ui = f.ui;
    const bool wasTicked = f.OldTime == QLatin1String("1");
    if (ui.TimeEnabled->isChecked() != wasTicked) {
        ui.TimeEnabled->setChecked(wasTicked);
        enableTimedControls(ui, wasTicked);
    }
    ui.TimeCombo->setCurrentIndex(f.OldCombo.toInt());
    // Follows enableTimedControls(), which would otherwise overwrite the prompt's own recorded
    // state.
    ui.TimePrompt->setEnabled(f.OldPrompt == QLatin1String("1"));
    ui.Hr->setText(f.OldHr);
    ui.Min->setText(f.OldMin);
}

} // namespace

void OpenConfigure() {
    // Mid-edit the window is hidden behind the entry editor, which holds the focus: the editor
    // comes to the front, and the snapshot taken when the window was opened stays for Cancel.
    if (PopupFrm* editor = OpenPopupFrm()) {
        ShowInFront(*editor);
        return;
    }
    Form3& f = form3();
    Ui::Form3& ui = f.ui;
    platform().setBusy(true);
    // Ticks and enabled states are kept as "1" or "0", the form restoreTimedSnapshot() compares
    // against.
    f.OldTime = ui.TimeEnabled->isChecked() ? "1" : "0";
    f.OldCombo = QString::number(ui.TimeCombo->currentIndex());
    f.OldPrompt = ui.TimePrompt->isEnabled() ? "1" : "0";
    f.OldHr = ui.Hr->text();
    f.OldMin = ui.Min->text();
    f.TimeCheck = QStringLiteral("1");
    ShowInFront(f);
    platform().setBusy(false);
}

void ConfigureSave() {
    Form3& f = form3();
    // An hour or minute that is not a number cannot be armed: say which box, keep everything.
    QString problem;
    if (!TimedEntriesValid(&problem)) {
        platform().messageBox(problem, MB::IconExclamation, QStringLiteral("Snapquit"), QString(),
                              0);
        f.ui.SqTab->setCurrentIndex(kTimedTab);
        return;
    }
    platform().setBusy(true);
    f.hide();
    // The tab is reset before the save, because a declined warning selects another tab and shows
    // the window again; resetting it later would undo that.
    f.ui.SqTab->setCurrentIndex(kHowToTab);
    const bool saved = SaveSettings();
    ArmTimedCommand();
    platform().setBusy(false);
    // After a declined warning saved is false, so the stand-alone program goes on with its window
    // open.
    if (f.CloseMe == QLatin1String("1") && saved) {
        platform().messageBox(QStringLiteral("Your settings have been changed.  The settings "
                                             "will take effect next time Snapquit loads."),
                              MB::Ok, QStringLiteral("Snapquit"), QString(), 0);
        EndProgram();
    }
    f.TimeCheck = QStringLiteral("0");
}

void ConfigureCancel() {
    Form3& f = form3();
    platform().setBusy(true);
    f.hide();
    // The stored settings come back first, so that the timed snapshot is applied last and has the
    // final word.
    GetSettings();
    f.ui.SqTab->setCurrentIndex(kHowToTab);
    if (f.TimeCheck == QLatin1String("1"))
        restoreTimedSnapshot(f);
    platform().setBusy(false);
    if (f.CloseMe == QLatin1String("1"))
        EndProgram();
    f.TimeCheck = QStringLiteral("0");
}

} // namespace sq
