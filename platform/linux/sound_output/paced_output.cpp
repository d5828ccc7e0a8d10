/*
 * Counts the samples of the current run and sleeps by that count, so that callers are held to the
 * pace of real playback.
 */
#include "platform/linux/sound_output/paced_output.hpp"

#include <thread>

namespace sound_output {

// At 48 kHz, 24000 written samples end 0.5 s after origin_. Multiplying before dividing keeps the
// fraction of a second.
PacedOutput::Clock::time_point PacedOutput::heard_end() const {
    return origin_ + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(written_ * 1'000'000'000 / simulated_pc::OUTPUT_RATE_HZ));
}

void PacedOutput::write(std::span<const std::int16_t> samples) {
    const Clock::time_point now = Clock::now();
    // Run dry (or never started): the new sound is heard from now on.
    if (!started_ || heard_end() < now) {
        origin_ = now;
        written_ = 0;
        started_ = true;
    }
    written_ += static_cast<std::int64_t>(samples.size());
    std::this_thread::sleep_until(heard_end() - simulated_pc::REAL_TIME_LEAD);
}

void PacedOutput::drain() {
    if (started_) std::this_thread::sleep_until(heard_end());
}

}  // namespace sound_output
