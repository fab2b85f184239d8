// The popup-entry editor: the name and the task of one user entry of the tray icon's menu. Add
// and Modify on the Configure window's popup page open it; it lives only while an edit is under
// way and every opening starts from the design values.
#pragma once

#include "ui_popupfrm.h"

#include <QDialog>
#include <QString>
#include <QTimer>

class QCloseEvent;

namespace sq {

// A dialog, so that Enter presses Command1 and Esc arrives at reject(); shown modeless.
class PopupFrm : public QDialog {
    Q_OBJECT
public:
    PopupFrm();

    // Prepares the fields for Form3's AddMod ("add" or "mod") and shows the window.
    void Form_Load();
    void Timer1_Timer();
    void PopupBrowse_Click();
    void Command1_Click();
    void Command2_Click();

    // The command text the chosen task stands for: its code, or the program path for "other".
    QString TaskCommand() const;

    Ui::PopupFrm ui;
    QTimer Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Unload();
};

// Creates the editor for the edit that Form3's AddMod names and shows it.
void ShowPopupFrm();
// The editor while it is open, for tests; null otherwise.
PopupFrm* OpenPopupFrm();

// Task list position of "other", whose value 9 means a program path rather than a code.
constexpr int kOtherTask = 9;
constexpr int kOtherValue = 9;

} // namespace sq
