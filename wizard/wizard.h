// The shortcut wizard: a small always-on-top window of six pages that tells the user how to make a
// desktop shortcut starting the program with a switch; its last page can also make one.
#pragma once

#include "ui_wizard.h"

#include <QString>
#include <QWidget>

class QCloseEvent;
class QComboBox;
class QPushButton;
class QKeyEvent;

namespace sq {

class Wizard : public QWidget {
    Q_OBJECT

public:
    // Opens ticked "Always On Top" at the top-left corner, on page 1.
    Wizard();
    ~Wizard() override;

    Ui::Wizard ui;
    int page = 0; // the page shown: 0 before the first, then 1 to 6
    // On the last page only: the command of the launcher to make, and the button making it.
    QComboBox* LauncherList = nullptr;
    QPushButton* LauncherButton = nullptr;

    void Command1_Click();       // "< &Back"
    void Command2_Click();       // "&Next >"
    void Command3_Click();       // "Close", and Esc
    void Check1_Click();         // "Always On Top"
    void LauncherButton_Click(); // "Make &Launcher"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// "Start Shortcut &Wizard": minimizes the Configure window and shows a fresh wizard, modeless.
void ShowWizard();
// Moves the open wizard one page on ("next") or back ("back"); any other text changes nothing.
void ShowWizard(const QString& wizCom);
// Shows page wizNum (1 to 6) in the open wizard. Any other number is reported as error 506, the
// Configure window is restored and the wizard closes.
void ShowInfo(int wizNum);
// Keeps window above the others (or not) and puts it at the top-left corner without activating it.
void SetTopmost(QWidget& window, bool topmost);
// The wizard while it is open, for tests; null otherwise.
Wizard* OpenWizard();

} // namespace sq
