// Ending the process the same way on SIGTERM and SIGINT as on Close.
#include "platform/session/endprocess.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace sq {

namespace {

int signalPipe[2] = {-1, -1};
timer_t watchdog;
bool haveWatchdog = false;

long watchdogNs = 0; // how long the loop has to end the program after a signal

std::function<void()>& endOnSignal() {
    static std::function<void()> end;
    return end;
}

// The loop did not end the program in time (blocked in a call, a lock, a modal wait): end it
// here. Our windows, the docked icon's too, go with our X connection.
extern "C" void onWatchdog(int) {
    ::_exit(0);
}

void armWatchdog(long ns) {
    if (!haveWatchdog)
        return;
    itimerspec when{};
    when.it_value.tv_sec = ns / 1000000000L;
    when.it_value.tv_nsec = ns % 1000000000L;
    ::timer_settime(watchdog, 0, &when, nullptr); // async-signal-safe
}

extern "C" void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    armWatchdog(watchdogNs);
    errno = saved;
}

void createWatchdog() {
    struct sigaction action {};
    action.sa_handler = onWatchdog;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    haveWatchdog = ::timer_create(CLOCK_MONOTONIC, &event, &watchdog) == 0;
}

} // namespace

void InstallEndOnSignal(std::function<void()> end, int watchdogMs) {
    endOnSignal() = std::move(end);
    watchdogNs = long(watchdogMs) * 1000 * 1000;
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buffer[16];
        while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        if (endOnSignal())
            endOnSignal()();
        armWatchdog(0); // it returned: the end function chose to go on
    });
    createWatchdog();
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace sq
