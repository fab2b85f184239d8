// Hosts report whole clicks (Activate, ContextMenu, SecondaryActivate), never presses: the
// classic mouse messages are made from them, a second click within the desktop's double-click
// interval being the double click.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace sq::sni {

enum class Button { Left, Right, Middle };

class Clicks {
public:
    // Milliseconds on a steady clock; tests give a fake one.
    using Clock = std::function<int64_t()>;
    static int64_t SteadyMilliseconds();

    explicit Clicks(Clock clock = SteadyMilliseconds) : clock_(std::move(clock)) {}

    // The mouse message of a click: the release, or the double click when it is the second
    // click of the same button within the interval. A double click starts no new pair. Any
    // other click within the interval of the one before is faster than a person clicks (a
    // peer's flood): 0, and the quiet lasts until the clicks slow down.
    uint32_t click(Button button);

private:
    Clock clock_;
    bool pending_ = false; // a first click waits for its second
    bool quiet_ = false;   // within the interval, nothing more counts
    Button button_ = Button::Left;
    int64_t at_ = 0;
};

} // namespace sq::sni
