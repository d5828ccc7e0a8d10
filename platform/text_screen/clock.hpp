#pragma once
// Pauses in milliseconds, on the host's clock or a simulated one.
#include <chrono>

namespace text_screen {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void pause(std::chrono::milliseconds duration) = 0;

protected:
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
};


}  // namespace text_screen
