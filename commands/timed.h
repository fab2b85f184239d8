// The timed command: one system command armed for a minute of the day. While it is armed the
// Configure window's two timers check the clock at the start of that minute and blink the tray
// icon with the wristwatch; each blink aims the check afresh. A desktop notification warns five
// minutes before (or at arming, when that is sooner).
#pragma once

#include <QString>

namespace sq {

// Wires the Configure window's ShutdownTimer and IconTimer to the handlers below.
void ConnectTimedCommand();

// False when "Enable Timed Commands" is ticked and Hr or Min is not a whole number; *message
// then says which box is wrong.
bool TimedEntriesValid(QString* message);

// Save's step: arms for Hr:Min when "Enable Timed Commands" is ticked, else disarms.
void ArmTimedCommand();

// The timers' ticks: the check at the armed minute (aimed again when it is not yet), and the
// blink (which aims the check again from the clock).
void ShutdownTimer_Timer();
void IconTimer_Timer();

// What the TimeCombo position will do, as the countdown and the notifications say it ("Your
// system will be shut down"); "" for a position outside the list.
QString TimedPhrase(int position);

// The countdown's Cancel, which the notifications' Cancel does too: the timers stop, a fresh
// copy of the program starts with nothing armed, and this one ends.
[[noreturn]] void CancelTimedCommand();

// The command code a TimeCombo position stands for; 0 for a position outside the list.
int TimedCommandCode(int position);

} // namespace sq
