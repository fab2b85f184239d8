// The Configure window. Loaded hidden at start-up and kept for the whole run: its controls are the
// live settings that the rest of the program reads, and its plain members carry the small state
// that other modules leave on it.
#pragma once

#include "ui_form3.h"

#include <QDialog>
#include <QString>
#include <QTimer>

namespace sq {

// A dialog, so that Enter presses the default button (Save), and the close box and Esc arrive at
// reject(), the one place where Cancel belongs.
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
    QString oldver = "0";    // version marker left by the settings loader for start-up
    QString ver = "5100";    // this build's version number
    QString CloseMe = "0";   // "1": opened by /C, so closing the window ends the program
    QString TimeCheck = "0"; // "1": the Timed snapshot below is held for Cancel
    QString OldTime = "0";   // snapshot: "1" when TimeEnabled was ticked
    QString OldCombo = "0";  // snapshot: TimeCombo's position
    QString OldPrompt = "0"; // snapshot: whether TimePrompt was enabled
    QString OldHr = "0";     // snapshot: Hr's text
    QString OldMin = "0";    // snapshot: Min's text
    QString AlarmTime = "0"; // armed time, seconds after midnight; "0" when disarmed

    QTimer ShutdownTimer; // 45 ms: compares the clock with AlarmTime while armed
    QTimer IconTimer;     // 1000 ms: blinks the tray icon while armed
};

} // namespace sq
