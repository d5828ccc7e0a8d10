#pragma once
// Pauses in milliseconds, on the host's monotonic clock or a simulated one.
#include <chrono>

namespace screen {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void pause(std::chrono::milliseconds duration) = 0;

protected:
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
};

// Sleeps until a deadline on CLOCK_MONOTONIC, resuming after signals, so a
// pause is never cut short nor stretched by a change of the wall clock.
void pause_monotonic(std::chrono::milliseconds duration);

}  // namespace screen
