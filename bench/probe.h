// What the bench probes share: their clock and deadline, and xcb's replies freed by owner.
#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>

namespace bench {

// How long a probe waits for what it times before it gives up.
constexpr int kDeadlineMs = 30000;

// CLOCK_MONOTONIC in milliseconds: the companion stub stamps the same clock.
inline double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> owned(T* p) {
    return Reply<T>(p, &std::free);
}

} // namespace bench
