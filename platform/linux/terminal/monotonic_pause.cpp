/*
 * Works out one absolute end time and sleeps towards it, so interrupted sleeps do not add up.
 */
#include <time.h>

#include <cerrno>

#include "platform/linux/terminal/monotonic_pause.hpp"

namespace terminal {

void pause_monotonic(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return;
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    // From 900 ms past a second, 1250 ms more gives 1150 ms here: one second is carried and 150 ms
    // stay.
    const long long ns = deadline.tv_nsec + (duration.count() % 1000) * 1'000'000LL;
    deadline.tv_sec += static_cast<time_t>(duration.count() / 1000 + ns / 1'000'000'000LL);
    deadline.tv_nsec = static_cast<long>(ns % 1'000'000'000LL);
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace terminal
