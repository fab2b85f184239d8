// The Configure window. Built hidden on first use and kept for the rest of the run: from then on
// its controls are the live settings that the rest of the program reads, and its plain members
// carry the small state that other modules leave on it.
#pragma once

#include "ui_form3.h"

#include <QDialog>
#include <QString>
#include <QTimer>

class QCloseEvent;
class QShowEvent;

namespace sq {

// A dialog, so that Enter presses the default button (Save); the close box and Esc both end in
// closeRequested(), the one place where closing turns into Cancel.
class Form3 : public QDialog {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent = nullptr);
    ~Form3() override;

    // Every control by its name (ui.l2combo, ui.PopupL ...). Controls with a context-help topic
    // carry its number in the dynamic property "helpContext".
    Ui::Form3 ui;

    QString AddMod;          // why the popup-entry editor is open: "add", "mod" or ""
    QString custfile;        // path of the chosen custom tray icon
    QString ignoreme;        // "yes" while the loader selects Custom, so its handling stays quiet
    QString CloseMe = "0";   // "1": opened by /C, so closing the window ends the program
    QString TimeCheck = "0"; // "1": the Timed snapshot below is held for Cancel
    QString OldTime = "0";   // snapshot: "1" when TimeEnabled was ticked
    QString OldCombo = "0";  // snapshot: TimeCombo's position
    QString OldPrompt = "0"; // snapshot: whether TimePrompt was enabled
    QString OldHr = "0";     // snapshot: Hr's text
    QString OldMin = "0";    // snapshot: Min's text
    QString AlarmTime = "0"; // armed time, seconds after midnight; "0" when disarmed

    QTimer ShutdownTimer; // compares the clock with AlarmTime, aimed at its minute while armed
    QTimer IconTimer;     // 1000 ms: blinks the tray icon while armed

    // The window's buttons. Save and Cancel may end the program (stand-alone mode).
    void savebutt_Click();
    void cancbutt_Click();
    void rsetbutt_Click();
    void helpbutt_Click();

    // The tray-icon options, on a user's click (the loader's selections do not run them).
    void gray_Click();
    void red_Click();
    void blue_Click();
    void cyan_Click();
    void cust_Click();

    // "Start Shortcut &Wizard".
    void createbutt_Click();

    // "Enable Timed Commands" ticked or unticked.
    void TimeEnabled_Click();

    // Double clicks on the How To tab's books swap the open and the closed one.
    void book1_DblClick();
    void book2_DblClick();

    // A request to close the window. Shown, it runs Cancel and is refused (false), since the
    // window lives for the whole run; hidden, it is granted (true). May end the program.
    bool closeRequested();

    // Esc.
    void reject() override;

    // Fits the controls to their captions, once: at the first showing, or ahead of it while
    // the user reads a menu, so that the first showing is quick.
    void FitOnce();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectHandlers();
    void showNoCustomIcon();
    void selectRed();

    bool fitted_ = false;
};

} // namespace sq
