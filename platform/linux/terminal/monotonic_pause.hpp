#pragma once
#include <chrono>

namespace terminal {

// Sleeps until a deadline on CLOCK_MONOTONIC, resuming after signals, so a
// pause is never cut short nor stretched by a change of the wall clock.
void pause_monotonic(std::chrono::milliseconds duration);

}  // namespace terminal
