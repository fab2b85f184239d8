// Ending the process: a signal ends the program as Close does, and never hangs it.
#pragma once

#include <functional>

namespace sq {

// SIGTERM and SIGINT call end on the event loop (a self-pipe read by a socket notifier), so a
// signalled copy leaves exactly as one that chose Close. Should the loop not get to it within
// watchdogMs (the UI thread blocked), a watchdog ends the process from the signal's side with
// status 0, as the loop would have; it stands down once end returns.
void InstallEndOnSignal(std::function<void()> end, int watchdogMs = 500);

} // namespace sq
