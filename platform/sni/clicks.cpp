/*
 * Turns each reported click into a mouse message, judging it by the time, button and outcome of
 * the one before.
 */
#include "platform/sni/clicks.h"

#include "platform/platform.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>

namespace sq::sni {

int64_t Clicks::SteadyMilliseconds() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

uint32_t Clicks::click(Button button) {
    const int64_t now = clock_();
    // Read each time: the desktop's setting may change while we run.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const bool soon = now - at_ < interval && now >= at_;
    const bool second = pending_ && button_ == button && soon;
    // With an interval of 400, left clicks at 1000, 1200 and 1300 give a release, a double click
    // and 0. One at 1650 is dropped too, since dropped clicks also move at_.
    const bool dropped = soon && !second && (pending_ || quiet_);
    at_ = now;
    if (dropped) {
        pending_ = false;
        quiet_ = true;
        return 0;
    }
    pending_ = !second;
    quiet_ = second;
    button_ = button;
    switch (button) {
    case Button::Left:
        return second ? WM::LButtonDblClk : WM::LButtonUp;
    case Button::Right:
        return second ? WM::RButtonDblClk : WM::RButtonUp;
    case Button::Middle:
        return second ? WM::MButtonDblClk : WM::MButtonUp;
    }
    return 0;
}

} // namespace sq::sni
