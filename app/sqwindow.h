// The welcome and upgrade window: the logo, a message, and a blinking mark that points at the
// title bar's help button.
#pragma once

#include "ui_sqwindow.h"

#include <QTimer>
#include <QWidget>

namespace sq {

class SQwindow : public QWidget {
    Q_OBJECT
public:
    SQwindow();

    void Command1_Click();
    void Timer1_Timer();

    Ui::SQwindow ui;
    QTimer Timer1;

private:
    void makeRoomForHelpButton();

protected:
    // "Thanks!" is the default button: Enter presses it, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;
};

// Fills and shows the window for the kind "wel", "4" or "5b"; returns at once.
void showSQwindow(const QString& kind);
// The window while it is open, for tests; null otherwise.
SQwindow* OpenSQwindow();

} // namespace sq
