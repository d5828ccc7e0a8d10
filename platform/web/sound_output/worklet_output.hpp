#pragma once
// The page's audio stage as the player's sound device: samples go to the
// page, which plays them through an AudioWorklet at 48 kHz (or at the pace
// of the wall clock while the page may not sound yet). Like the device
// output on Linux, a write returns once the sound is no more than a few
// tens of milliseconds ahead of what has been heard: REAL_TIME_LEAD, and
// what the page fills at each of its (costly) wake-ups on top of it.
#include "platform/simulated_pc/audio_output.hpp"

namespace sound_output {

class WorkletOutput final : public simulated_pc::AudioOutput {
public:
    void write(std::span<const std::int16_t> samples) override;
    void drain() override;
    bool real_time() const override { return true; }
};

}  // namespace sound_output
