// The countdown window: it names the timed command that has come due, counts 20 seconds down
// by the clock and then carries the command out without a question. Cancel starts a fresh copy
// of the program and ends this one.
#pragma once

#include "ui_death.h"

#include <QTimer>
#include <QWidget>

class QCloseEvent;
class QKeyEvent;

namespace sq {

class Death : public QWidget {
    Q_OBJECT
public:
    Death();

    void Form_Load();
    // The first tick starts the count; every tick is one pass of it.
    void Timer1_Timer();
    void Command1_Click();

    Ui::Death ui;
    QTimer Timer1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CountPass();
    double elapsed();

    enum class Count { Waiting, Running, Done };
    Count count_ = Count::Waiting;
    double start_ = 0;   // clock reading at the start, seconds after midnight
    double elapsed_ = 0; // seconds counted at the last reading
};

// Creates and shows the window, or brings forward the one already open.
void ShowDeath();
// The window while it is open, for tests; null otherwise.
Death* OpenDeath();

} // namespace sq
